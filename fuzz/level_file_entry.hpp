/*
 * Checks the readers of a level file, text cut at '|' into levels and at ',' into alternating
 * counts and candy names, against plainer answers worked out here. LevelFileFuzzer::run splits the
 * input once, verifies that split and its counts, and then holds validateLevelFile and a
 * DataParser in a running scene to the same pieces. The later checks lean on the earlier ones, so
 * their order matters. A broken expectation is added to the FuzzOutcome and the run goes on, so
 * one input can report several faults.
 */
#pragma once

#include <spdlog/fmt/fmt.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_outcome.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/resources.hpp"
#include "platform/scene.hpp"
#include "state/data_parser.hpp"
#include "state/level_file.hpp"

namespace qp::fuzz {

namespace level_file_detail {

// The panel the game validates against at start-up.
inline constexpr int kTargetSlots = 4;
// The six characters isspace accepts in the C locale, spelled out so the process locale has no say
// in what is trimmed.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

using Fields = std::vector<std::string>;

// A count read the slow, obvious way, to hold parseCount to.
inline std::optional<int> plainCount(std::string_view field) {
    const std::size_t first = field.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return std::nullopt;
    // Only the ends are trimmed: " 12 " reads as 12, while "1 2" fails at the inner blank. At
    // least one character is left, which front() below needs.
    std::string_view number = field.substr(first, field.find_last_not_of(kWhiteSpace) - first + 1);
    const bool negative = number.front() == '-';
    // At most one sign comes off, so "+-5" leaves "-5" and fails at the '-', and a lone "-" leaves
    // nothing.
    if (negative || number.front() == '+') number.remove_prefix(1);
    if (number.empty()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Stopping just past 2^31 keeps the next multiplication well inside 64 bits however many
        // digits follow. 2^31 itself has to get through, because -2147483648 fits an int; the
        // check after the loop turns away +2147483648.
        if (magnitude > std::int64_t{1} << 31) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

inline std::string joined(const Fields& pieces, char separator) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += separator;
        text += pieces[i];
    }
    return text;
}

// Both tests are needed: "a|b" left whole as one piece joins back to the same text, and only the
// count (one separator, two pieces) shows the missed cut. An empty text must still give one empty
// piece.
inline void checkSplit(std::string_view text, char separator, const Fields& pieces,
                       FuzzOutcome& outcome) {
    const auto separators =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), separator));
    if (pieces.size() != separators + 1 || joined(pieces, separator) != text)
        outcome.faults.push_back(fmt::format("splitting at '{}' loses or adds text", separator));
}

// Candy names go through too, so the two readers must also agree on what is not a number.
inline void checkCounts(const Fields& fields, FuzzOutcome& outcome) {
    for (const std::string& field : fields) {
        const std::optional<int> got = parseCount(field), want = plainCount(field);
        if (got != want)
            outcome.faults.push_back(fmt::format("parseCount of \"{}\" gives {}, not {}", field,
                                                 got ? std::to_string(*got) : "nothing",
                                                 want ? std::to_string(*want) : "nothing"));
    }
}

// Whether the game could set up every level it asks for, worked out field by field.
inline bool allLevelsPlayable(const std::vector<Fields>& levels, const Resources& sprites) {
    if (levels.size() < static_cast<std::size_t>(kLevelCount)) return false;
    for (std::size_t level = 0; level < static_cast<std::size_t>(kLevelCount); ++level) {
        const Fields& fields = levels[level];
        // With four slots a level has at most 8 fields, and an even number means fields[i + 1]
        // below exists. An empty piece splits into one empty field, which is odd and so
        // unplayable.
        if (fields.size() % 2 != 0 || fields.size() > 2 * kTargetSlots) return false;
        std::int64_t total = 0;
        for (std::size_t i = 0; i < fields.size(); i += 2) {
            const std::optional<int> count = parseCount(fields[i]);
            if (!count || *count < 1 || !sprites.hasSprite(fields[i + 1])) return false;
            total += *count;
        }
        // The sum is 64-bit so it cannot wrap: two counts of 2000000000 pass one by one, but their
        // total of 4000000000 is refused.
        if (total > INT32_MAX) return false;
    }
    return true;
}

// Every problem must point at a level the game asks for and a field that level has, in file
// order; only the first may instead say that levels are missing.
inline void checkProblems(const std::vector<std::string>& problems,
                          const std::vector<Fields>& levels, FuzzOutcome& outcome) {
    const int checked = std::min(static_cast<int>(levels.size()), kLevelCount);
    int previousLevel = 1;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const std::string& problem = problems[i];
        if (i == 0 && checked < kLevelCount && problem.starts_with("the level file holds "))
            continue;
        // sscanf does not count %n in its result, so it returns 2 even when the " (" after the
        // field number is absent. consumed then stays 0, which tells the two cases apart.
        int level = 0, field = 0, consumed = 0;
        const bool named = std::sscanf(problem.c_str(), "level %d, field %d (%n", &level, &field,
                                       &consumed) == 2 &&
                           consumed > 0;
        const std::string_view role = std::string_view(problem).substr(named ? consumed : 0);
        // The level bounds come before the lookup in levels, which they keep in range. A level may
        // repeat, since it can have several problems, but may not go backwards.
        const bool inRange = named && level >= previousLevel && level <= checked && field >= 1 &&
                             static_cast<std::size_t>(field) <= levels[level - 1].size();
        if (!inRange || !(role.starts_with("count)") || role.starts_with("candy name)"))) {
            outcome.faults.push_back("a problem names no level and field in the file: " + problem);
            continue;
        }
        previousLevel = level;
    }
}

}  // namespace level_file_detail

// Feeds one level file to the validator the game runs at start-up and to the DataParser that
// later cuts levels out of it, and holds their answers to what the file holds. One engine
// serves every input: making one per input would cost more than the parsing.
class LevelFileFuzzer {
  public:
    // Candy names are checked against the sprites under `assets`.
    explicit LevelFileFuzzer(const std::filesystem::path& assets)
        : sprites_(assets),
          dir_(std::filesystem::temp_directory_path() /
               ("quiverpop-fuzz-levels-" + std::to_string(::getpid()))),
          engine_(EngineConfig{.assets = dir_, .storeFile = {}, .seed = 1}) {
        // An ofstream does not create folders, so this one must exist before startParserOn writes
        // the first input.
        std::filesystem::create_directories(dir_ / "texts");
    }
    ~LevelFileFuzzer() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LevelFileFuzzer(const LevelFileFuzzer&) = delete;
    LevelFileFuzzer& operator=(const LevelFileFuzzer&) = delete;

    FuzzOutcome run(std::string_view text) {
        using namespace level_file_detail;
        FuzzOutcome outcome;
        const Fields pieces = splitKeepingEmpty(text, '|');
        checkSplit(text, '|', pieces, outcome);
        std::vector<Fields> levels;
        for (const std::string& piece : pieces) {
            levels.push_back(splitKeepingEmpty(piece, ','));
            checkSplit(piece, ',', levels.back(), outcome);
            checkCounts(levels.back(), outcome);
        }
        const std::vector<std::string> problems = validateLevelFile(text, sprites_, kTargetSlots);
        outcome.accepted = problems.empty();
        if (outcome.accepted != allLevelsPlayable(levels, sprites_))
            outcome.faults.push_back(outcome.accepted ? "a file with an unplayable level passes"
                                                      : "a playable file is refused");
        checkProblems(problems, levels, outcome);
        checkDataParser(text, pieces, levels, outcome);
        return outcome;
    }

  private:
    DataParser& startParserOn(std::string_view text) {
        // The stream is a temporary, flushed and closed at the end of this statement, before
        // anything reads the file. Binary mode keeps line ends as they are, so the text can be
        // compared exactly later.
        std::ofstream(dir_ / "texts" / (std::string(kLevelFileName) + ".txt"),
                      std::ios::binary | std::ios::trunc)
            << text;
        // A fresh Resources drops the text the last input left in its cache.
        engine_.resources() = Resources(dir_);
        // Set by the scene builder, which captures it by reference, so the builder must have run
        // by the time the frame is stepped and the pointer followed.
        DataParser* parser = nullptr;
        engine_.scene().load(
            [&](Scene& s) { parser = &s.create("gameManager").addComponent<DataParser>(); });
        HeadlessDriver(engine_).stepFrames(1);
        return *parser;
    }

    void checkDataParser(std::string_view text, const level_file_detail::Fields& pieces,
                         const std::vector<level_file_detail::Fields>& levels,
                         FuzzOutcome& outcome) {
        DataParser& parser = startParserOn(text);
        if (parser.levelDataTxtFile != std::string(text) || parser.GetAllLevel() != pieces)
            outcome.faults.push_back("DataParser does not keep the file's pieces as they are");
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (parser.GetLevelData(static_cast<int>(i)) != levels[i])
                outcome.faults.push_back(fmt::format("DataParser cuts level index {} wrongly", i));
        // Level indexes start at 0: with three levels, 0 to 2 must match their fields, while -1
        // and 3 must give none.
        const int past = static_cast<int>(levels.size());
        if (!parser.GetLevelData(-1).empty() || !parser.GetLevelData(past).empty())
            outcome.faults.push_back("DataParser gives fields for a level the file lacks");
        for (const auto& fields : levels)
            for (const std::string& field : fields) {
                const std::string letters = DataParser::GetCharacter(field);
                if (DataParser::GetNumber(field) < 0 ||
                    !std::all_of(letters.begin(), letters.end(),
                                 [](char c) { return c >= 'A' && c <= 'Z'; }))
                    outcome.faults.push_back("DataParser reads \"" + field +
                                             "\" as a negative number or a non-capital letter");
            }
    }

    Resources sprites_;
    std::filesystem::path dir_;
    // Declared after dir_ because members are initialised in declaration order and the engine's
    // config takes dir_. The engine's assets are that scratch folder, while sprites_ looks names
    // up in the folder the caller gave.
    Engine engine_;
};

}  // namespace qp::fuzz
