/*
 * Reads the level text at start, cuts it at '|' into level pieces, and cuts one piece at ',' into
 * fields when asked. ParseFileInLevels has to run before ParseLevelData, which works from
 * allLevelData. If the file is missing, that stays unset and later requests log an error and yield
 * an empty list. levelData holds the latest request's fields, and GetLevelData returns a copy of
 * them.
 */
#include "state/data_parser.hpp"

#include <charconv>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "state/level_file.hpp"

namespace qp {

namespace {

// The level shown first on the level screen after the first one; parsed once at start as a
// check that the file cuts into fields.
constexpr int kPreviewLevel = 1;

}  // namespace

void DataParser::start() {
    ParseFileInLevels();
    ParseLevelData(kPreviewLevel);
    PrintSpecificLevelData();
}

void DataParser::ParseFileInLevels() {
    levelDataTxtFile = engine().resources().text(kLevelFileName);
    if (!levelDataTxtFile) {
        log::error("DataParser on \"{}\": no level file \"{}\", so no candy level can be set up",
                   gameObject().name(), kLevelFileName);
        return;
    }
    allLevelData = splitKeepingEmpty(*levelDataTxtFile, '|');
    // allLevels is appended to while allLevelData is replaced, so the two match after a single
    // parse.
    allLevels.insert(allLevels.end(), allLevelData->begin(), allLevelData->end());
}

std::vector<std::string> DataParser::GetLevelData(int levelNo) {
    ParseLevelData(levelNo);
    PrintSpecificLevelData();
    return *levelData;
}

void DataParser::ParseLevelData(int levelNo) {
    if (!allLevelData) {
        log::error("level index {} asked for, but no level file was parsed", levelNo);
        // An empty list rather than an unset optional, because GetLevelData dereferences levelData
        // without a test.
        levelData.emplace();
        return;
    }
    if (levelNo < 0 || static_cast<std::size_t>(levelNo) >= allLevelData->size()) {
        // The subtraction cannot wrap: splitKeepingEmpty returns at least one piece, even for an
        // empty text.
        log::error("level index {} asked for; the level file holds indices 0 to {}", levelNo,
                   allLevelData->size() - 1);
        levelData.emplace();
        return;
    }
    levelData = splitKeepingEmpty((*allLevelData)[static_cast<std::size_t>(levelNo)], ',');
}

// Keeps capitals A to Z and drops the rest, so "Candy (1)" gives "C".
std::string DataParser::GetCharacter(std::string_view colString) {
    std::string letters;
    for (char c : colString)
        if (c >= 'A' && c <= 'Z') letters += c;
    return letters;
}

// Joins the digits wherever they stand and ignores signs: "candy (12)" gives 12, "1a2" also gives
// 12, and "-5" gives 5.
int DataParser::GetNumber(std::string_view colString) {
    std::string digits;
    for (char c : colString)
        if (c >= '0' && c <= '9') digits += c;
    int value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc()) {
        log::warn("level field \"{}\": {}, read as 0", colString,
                  digits.empty() ? "no digits" : "a number too large for an int");
        return 0;
    }
    return value;
}

void DataParser::PrintParseData() const {
    if (!allLevelData) return;
    // The last piece is what follows the last '|', blank in a file that ends with one.
    for (std::size_t i = 0; i + 1 < allLevelData->size(); ++i)
        log::info("level piece {}: {}", i, (*allLevelData)[i]);
}

void DataParser::PrintSpecificLevelData() const {
    for (const std::string& entry : levelDataList)
        log::info("level data {} {}", GetCharacter(entry), GetNumber(entry));
}

}  // namespace qp
