// The headless game run with developer commands and the services' switches
// from the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FirstStage.hpp"
#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"

namespace {

using testsupport::RunResult;

// Each caller passes its own --save-dir, so no run picks up progress left by another test.
RunResult RunFarmstand(const std::vector<std::string>& args) {
    return testsupport::RunProgram(FARMSTAND_EXE, args);
}

} // namespace

TEST(DevCommandRun, BuildAllOpensEveryBuildingOfTheFirstStage) {
    testsupport::TempDir dir;
    const RunResult r =
        RunFarmstand({"--headless", "--frames", "900", "--save-dir", dir.Str(), "--command", "BuildALL"});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("scene=Farm_10000 state=playing"), std::string::npos) << r.output;
    // The expected total comes from the stage helper instead of a fixed number: if it gave 13, the
    // summary would have to hold " open=13/13".
    const std::string all = std::to_string(testsupport::firststage::BuildingCount());
    EXPECT_NE(r.output.find(" open=" + all + "/" + all), std::string::npos) << r.output;

    // The control run uses a subdirectory of its own, because the first directory now holds a save
    // from the run that opened everything. Its zero shows that the buildings above opened through
    // the command and not by themselves.
    const RunResult plain =
        RunFarmstand({"--headless", "--frames", "300", "--save-dir", dir.Str() + "/fresh"});
    ASSERT_EQ(plain.code, 0) << plain.output;
    EXPECT_NE(plain.output.find(" open=0/" + all), std::string::npos) << plain.output;
}

TEST(DevCommandRun, CommandsRunInOrderOneAFrameOnceTheStageIsUp) {
    testsupport::TempDir dir;
    // The frame count has to cover the boot as well as the travel, since commands wait for the
    // stage.
    const RunResult r = RunFarmstand({"--headless", "--frames", "1800", "--save-dir", dir.Str(), "--command",
                                      "SwitchSceneFarm2", "--command", "SwitchSceneFarm3"});
    ASSERT_EQ(r.code, 0) << r.output;
    // The second travel is asked for while the first one loads, and the first one wins.
    EXPECT_NE(r.output.find("scene: Farm_20000"), std::string::npos) << r.output;
}

TEST(DevCommandRun, AnUnknownCommandOrServiceSwitchIsABadCommandLine) {
    testsupport::TempDir dir;
    const RunResult unknown =
        RunFarmstand({"--headless", "--frames", "10", "--save-dir", dir.Str(), "--command", "Fly"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.output.find("unknown developer command 'Fly'"), std::string::npos) << unknown.output;
    // The refusal also lists the commands that exist; these two names stand in for the whole list.
    EXPECT_NE(unknown.output.find("BuildALL"), std::string::npos) << unknown.output;
    EXPECT_NE(unknown.output.find("OpenJeepReceipt"), std::string::npos) << unknown.output;
    // The first two pairs give a value the switch does not take; the last two give none.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--ads", "maybe"}, {"--backend", "down"}, {"--ads"}, {"--command"}}) {
        std::vector<std::string> full{"--headless", "--frames", "1", "--save-dir", dir.Str()};
        // The case goes at the end so that a bare "--ads" is the last word, with no following
        // option that could be read as its value.
        full.insert(full.end(), args.begin(), args.end());
        EXPECT_EQ(RunFarmstand(full).code, 2) << args[0];
    }
}

TEST(DevCommandRun, AnOfflineBackendKeepsTheRunStarting) {
    testsupport::TempDir dir;
    const RunResult r =
        RunFarmstand({"--headless", "--frames", "600", "--save-dir", dir.Str(), "--backend", "offline"});
    // Running out of frames while still starting is not a failure, so the code is 0. A healthy run
    // is playing within 600 frames, so the state below comes from the backend and not from too
    // short a run.
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("state=starting"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("guest login failed"), std::string::npos) << r.output;
}
