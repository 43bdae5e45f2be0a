/*
 * Answers Java calls without a Java side: the four public methods each pack their arguments into a
 * JavaCall, build a readable label and hand both to record(). That one logs the label, appends the
 * call to the list and returns a handle with the next id. The list therefore keeps the order of
 * the calls, and a handle passed back as a target or argument can be matched to the call that made
 * it.
 */
#include "platform/java_bridge.hpp"

#include "platform/log.hpp"

namespace qp {

JavaObject RecordingJavaBridge::record(JavaCall call, std::string label) {
    log::info("java bridge (recorded only): {}", label);
    calls_.push_back(std::move(call));
    // Counting up before use makes the first handle 1, since 0 would read as Java's null.
    return {++lastId_, std::move(label)};
}

JavaObject RecordingJavaBridge::construct(std::string_view className, std::vector<JavaArg> args) {
    return record({.kind = JavaCall::Kind::Construct,
                   .className = std::string(className),
                   .member = {},
                   .target = {},
                   .args = std::move(args)},
                  "new " + std::string(className));
}

JavaObject RecordingJavaBridge::callStatic(std::string_view className, std::string_view method,
                                           std::vector<JavaArg> args) {
    return record({.kind = JavaCall::Kind::CallStatic,
                   .className = std::string(className),
                   .member = std::string(method),
                   .target = {},
                   .args = std::move(args)},
                  std::string(className) + "." + std::string(method) + "()");
}

JavaObject RecordingJavaBridge::call(const JavaObject& target, std::string_view method,
                                     std::vector<JavaArg> args) {
    // Labels nest: calling b on the handle labelled "new A" gives "(new A).b()".
    return record({.kind = JavaCall::Kind::Call,
                   .className = target.label,
                   .member = std::string(method),
                   .target = target,
                   .args = std::move(args)},
                  "(" + target.label + ")." + std::string(method) + "()");
}

JavaObject RecordingJavaBridge::getStatic(std::string_view className, std::string_view field) {
    return record({.kind = JavaCall::Kind::GetStatic,
                   .className = std::string(className),
                   .member = std::string(field),
                   .target = {},
                   .args = {}},
                  std::string(className) + "." + std::string(field));
}

}  // namespace qp
