/*
 * Keeps finished rounds as files in one folder and reads them back. keepReplay() encodes a replay
 * once and writes the same bytes under up to three names, then prunes the folder. The number of
 * the next recent file comes from the names already there, so the folder is scanned on each call
 * and no counter is stored. Problems travel as strings in which empty means success; the first
 * failed write skips the later ones.
 */
#include "app/replay_folder.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/file_read.hpp"

namespace qp::app {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecentPrefix = "recent-";
constexpr std::string_view kExtension = ".qpr";
constexpr std::string_view kTemporary = ".qpr.tmp";

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The number of a "recent-N.qpr" file, or none for any other name.
std::optional<long> recentNumber(const std::string& name) {
    if (!name.starts_with(kRecentPrefix) || !name.ends_with(kExtension)) return std::nullopt;
    // The prefix ends in '-' and the extension starts with '.', so the two cannot overlap and
    // first never passes last.
    const char* first = name.data() + kRecentPrefix.size();
    const char* last = name.data() + name.size() - kExtension.size();
    long n = 0;
    const auto [end, error] = std::from_chars(first, last, n);
    // "recent-12x.qpr" stops at the x, so end != last; "recent-.qpr" has no digits and a number
    // too big for long overflows, and both set error.
    if (error != std::errc{} || end != last || n < 0) return std::nullopt;
    return n;
}

std::string writeAtomically(const fs::path& file, const std::string& bytes) {
    const fs::path temporary = file.string() + ".tmp";
    {
        // The temporary sits beside its target, so the rename stays within one folder.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only when flushed, so the stream is closed before it is tested;
        // a failed open shows up here too.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return "cannot write " + temporary.string();
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (!ec) return {};
    fs::remove(temporary, ec);
    return "cannot put " + file.string() + " in place: " + ec.message();
}

std::vector<long> recentNumbers(const fs::path& folder) {
    std::vector<long> numbers;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (const auto n = recentNumber(entry.path().filename().string())) numbers.push_back(*n);
    // Directory order is unspecified. keepReplay() needs the highest number last and prune() the
    // oldest first; sorting numbers puts 10 after 9, which sorting names would not.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void prune(const fs::path& folder) {
    const std::vector<long> numbers = recentNumbers(folder);
    std::error_code ec;
    // Adding to i rather than subtracting from size() avoids unsigned wrap-around in a short list.
    // With 12 numbers and 10 kept, indexes 0 and 1 go; with 4, none.
    for (std::size_t i = 0; i + kRecentKept < numbers.size(); ++i)
        fs::remove(folder / (std::string(kRecentPrefix) + std::to_string(numbers[i]) +
                             std::string(kExtension)),
                   ec);
    // Paths are gathered first, so nothing is deleted while the folder is being iterated.
    std::vector<fs::path> leftovers;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().ends_with(kTemporary))
            leftovers.push_back(entry.path());
    for (const fs::path& file : leftovers) fs::remove(file, ec);
}

bool keptIsBetter(const fs::path& file, const Replay& replay) {
    auto kept = readReplayFile(file);
    const Replay* old = std::get_if<Replay>(&kept);
    // An unreadable best, or one of another version, is no record to keep.
    if (!old || old->gameVersion != replay.gameVersion) return false;
    // A tie keeps the older file, since betterResult() is true only for a strictly better
    // challenger.
    return !betterResult(replay.result, old->result);
}

}  // namespace

std::string bestReplayName(const RoundStart& round) {
    if (round.mode == "classic") return "best-classic.qpr";
    return "best-" + round.mode + "-" + twoDigits(round.level) + std::string(kExtension);
}

bool betterResult(const nlohmann::json& challenger, const nlohmann::json& kept) {
    // A missing or non-numeric field counts as 0, so results without stars tie there and the score
    // decides. 2 stars with 900 points still beat 1 star with 5000.
    const auto number = [](const nlohmann::json& result, const char* key) {
        const auto it = result.find(key);
        return it != result.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    const double stars = number(challenger, "stars"), keptStars = number(kept, "stars");
    if (stars != keptStars) return stars > keptStars;
    return number(challenger, "score") > number(kept, "score");
}

std::string keepReplay(const fs::path& folder, const Replay& replay) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot make the folder " + folder.string() + ": " + ec.message();
    const std::string bytes = encodeReplay(replay);
    const std::vector<long> numbers = recentNumbers(folder);
    // Counts on from the highest number, not from how many files there are: with 3 to 12 present
    // the next is 13, and pruning then removes 3.
    const long next = numbers.empty() ? 1 : numbers.back() + 1;
    std::string problem = writeAtomically(
        folder / (std::string(kRecentPrefix) + std::to_string(next) + std::string(kExtension)),
        bytes);
    if (problem.empty()) problem = writeAtomically(folder / kLastReplayName, bytes);
    const fs::path best = folder / bestReplayName(replay.round);
    if (problem.empty() && !keptIsBetter(best, replay)) problem = writeAtomically(best, bytes);
    // Runs after the new file is written, so that it counts among those kept, and also after a
    // failed write.
    prune(folder);
    return problem;
}

std::variant<Replay, std::string> readReplayFile(const fs::path& file) {
    const FileBytes read = readFileCapped(file, kMaxReplayBytes);
    if (!read.ok) return "the replay " + file.string() + " " + read.problem;
    auto decoded = decodeReplay(read.bytes);
    if (auto* problem = std::get_if<std::string>(&decoded))
        return "the replay " + file.string() + " " + *problem;
    return decoded;
}

}  // namespace qp::app
