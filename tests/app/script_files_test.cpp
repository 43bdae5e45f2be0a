/*
 * Plays a script that dumps the state under a relative name and checks where the file ends up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/session_fixture.hpp"

namespace qp {
namespace {

using ScriptFilesTest = test::SessionTest;

TEST_F(ScriptFilesTest, ADumpNamedByTheScriptIsWrittenInsideTheDataFolder) {
    // The process id keeps files of other runs from being mistaken for this one's.
    const std::filesystem::path name =
        "quiverpop-script-files-test-" + std::to_string(::getpid()) + "/state.json";
    play("wait 0.1\ndump " + name.string() + "\n");
    EXPECT_GT(std::filesystem::file_size(data_.path() / name), 0u);
    EXPECT_FALSE(std::filesystem::exists(name)) << "nothing lands beside the working folder";
}

}  // namespace
}  // namespace qp
