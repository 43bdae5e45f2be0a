#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qp {

// A handle to an object on the Java side; id 0 is Java's null. The label says what it came
// from, for logs and dumps.
struct JavaObject {
    std::uint64_t id = 0;
    std::string label;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const JavaObject&, const JavaObject&) = default;
};

using JavaArg = std::variant<std::string, JavaObject>;

struct JavaCall {
    enum class Kind { Construct, CallStatic, Call, GetStatic };
    Kind kind = Kind::Construct;
    std::string className;  // for Call: the label of the target
    std::string member;     // the method or field; empty for Construct
    JavaObject target;      // for Call only
    std::vector<JavaArg> args;
    friend bool operator==(const JavaCall&, const JavaCall&) = default;
};

// Calls into Java classes by name: what the phone's share sheet is reached through.
class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    virtual JavaObject construct(std::string_view className, std::vector<JavaArg> args = {}) = 0;
    virtual JavaObject callStatic(std::string_view className, std::string_view method,
                                  std::vector<JavaArg> args = {}) = 0;
    virtual JavaObject call(const JavaObject& target, std::string_view method,
                            std::vector<JavaArg> args = {}) = 0;
    virtual JavaObject getStatic(std::string_view className, std::string_view field) = 0;
};

// The desktop's bridge: there is no Java, so each call is written down and answered with a
// new handle, which later calls can pass on as the real objects would be.
class RecordingJavaBridge : public JavaBridge {
  public:
    JavaObject construct(std::string_view className, std::vector<JavaArg> args = {}) override;
    JavaObject callStatic(std::string_view className, std::string_view method,
                          std::vector<JavaArg> args = {}) override;
    JavaObject call(const JavaObject& target, std::string_view method,
                    std::vector<JavaArg> args = {}) override;
    JavaObject getStatic(std::string_view className, std::string_view field) override;

    const std::vector<JavaCall>& calls() const { return calls_; }

  private:
    JavaObject record(JavaCall call, std::string label);

    std::vector<JavaCall> calls_;
    std::uint64_t lastId_ = 0;
};

}  // namespace qp
