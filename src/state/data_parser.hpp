#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"

namespace qp {

// Loads the level file once, when its object starts, and cuts a level's piece into its fields
// on request: count, candy name, count, candy name, ... Sits on "gameManager" beside UI_Manager.
class DataParser : public Cloneable<DataParser, Behaviour> {
  public:
    void start() override;

    void ParseFileInLevels();
    // The fields of level `levelNo` (from 0), a fresh array each call; empty, with a log line,
    // when there is no such level.
    std::vector<std::string> GetLevelData(int levelNo);
    void ParseLevelData(int levelNo);
    const std::vector<std::string>& GetAllLevel() const { return allLevels; }

    // Diagnostics for whoever reads the log.
    static std::string GetCharacter(std::string_view colString);
    static int GetNumber(std::string_view colString);
    void PrintParseData() const;
    void PrintSpecificLevelData() const;

    // Scene data the parser keeps for the scene's sake; it always loads the level file by its
    // resource name.
    std::string fileName;
    std::vector<std::string> allLevels;
    // Nothing fills it; only the diagnostic listing walks it.
    std::vector<std::string> levelDataList;
    std::optional<std::vector<std::string>> allLevelData;
    std::optional<std::vector<std::string>> levelData;
    std::optional<std::string> levelDataTxtFile;
};

}  // namespace qp
