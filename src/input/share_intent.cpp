/*
 * Hands a picture and a text to Android's share sheet by driving Java objects through the bridge,
 * one call at a time. sendShareIntent fills an intent with action, stream, text and type, wraps it
 * in a chooser and starts that from the current activity. Each object it obtains goes through
 * present before use, so a null ends the send before startActivity is reached.
 */
#include "input/share_intent.hpp"

#include <array>
#include <cctype>

#include "platform/java_bridge.hpp"
#include "platform/log.hpp"

namespace qp {

namespace {

constexpr std::string_view kIntentClass = "android.content.Intent";
constexpr std::string_view kUriClass = "android.net.Uri";

// Java answers a failed lookup or call with null; going on would throw on the phone.
bool present(const JavaObject& object, std::string_view what) {
    if (!object) log::error("share not sent: the Java side gave null for {}", what);
    return static_cast<bool>(object);
}

// The slash stays plain so that an encoded path keeps its separators.
bool plainUriChar(unsigned char c) {
    return std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string fileUri(const std::filesystem::path& path) {
    static constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                               '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string uri = "file://";
    for (const char c : path.string()) {
        // char may be signed: without the cast a byte from 0x80 up would be negative and index
        // outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (plainUriChar(byte)) {
            uri += c;
        } else {
            // High half first: a space, 0x20, becomes %20, and a letter of two UTF-8 bytes becomes
            // two such groups.
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0f];
        }
    }
    return uri;
}

bool sendShareIntent(JavaBridge& bridge, const ShareRequest& request) {
    const JavaObject intent = bridge.construct(kIntentClass);
    if (!present(intent, "the new intent")) return false;
    const JavaObject action = bridge.getStatic(kIntentClass, "ACTION_SEND");
    if (!present(action, "Intent.ACTION_SEND")) return false;
    bridge.call(intent, "setAction", {action});

    // EXTRA_STREAM carries a Uri object rather than a string, hence the parse.
    const JavaObject picture = bridge.callStatic(kUriClass, "parse", {fileUri(request.picture)});
    if (!present(picture, "the picture's URI")) return false;
    const JavaObject stream = bridge.getStatic(kIntentClass, "EXTRA_STREAM");
    if (!present(stream, "Intent.EXTRA_STREAM")) return false;
    bridge.call(intent, "putExtra", {stream, picture});
    const JavaObject extraText = bridge.getStatic(kIntentClass, "EXTRA_TEXT");
    if (!present(extraText, "Intent.EXTRA_TEXT")) return false;
    bridge.call(intent, "putExtra", {extraText, request.text});
    bridge.call(intent, "setType", {std::string(kShareMimeType)});

    const JavaObject activity = bridge.getStatic(kJavaPlayerClass, "currentActivity");
    if (!present(activity, "the current activity")) return false;
    const JavaObject chooser =
        bridge.callStatic(kIntentClass, "createChooser", {intent, request.chooserTitle});
    if (!present(chooser, "the chooser")) return false;
    bridge.call(activity, "startActivity", {chooser});
    // True says only that the chooser was asked for; what the player picks does not come back
    // here.
    return true;
}

}  // namespace qp
