// The printed fronts of the demo machines: no label leaves the panel it is
// printed on or the front, and none overlaps another label or a part that
// stands in front of the picture (windows, keys, lamps, displays).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "datagen/demo_machines.h"
#include "datagen/machine_art.h"

namespace {

std::string Joined(const std::vector<std::string> &Faults) {
  std::string S;
  for (const std::string &F : Faults) S += "\n  " + F;
  return S;
}

TEST(FrontLayout, EveryLabelFitsOnEveryDemoMachine) {
  for (const demo::TDemoMachine &M : demo::Machines()) {
    SCOPED_TRACE(M.Name);
    machineart::FrontLayout L = machineart::LayoutOf(M);
    // The fronts print their names, titles and key labels.
    EXPECT_GE(L.Labels.size(), 8u);
    EXPECT_FALSE(L.Panels.empty());
    EXPECT_FALSE(L.Parts.empty());
    std::vector<std::string> Faults = machineart::LayoutFaults(L);
    EXPECT_TRUE(Faults.empty()) << Joined(Faults);
  }
}

// The check on planted faults, one at a time, on a small front.
TEST(FrontLayout, FindsPlantedFaults) {
  machineart::FrontLayout Good;
  Good.Front = {-70, -110, 70, 110, "front"};
  Good.Panels = {{-40, -80, 40, -40, "win plan"}};
  Good.Labels = {{-10, -50, 10, -45, "GEWINNPLAN"}, {-30, -70, -20, -60, "symbol"}, {50, 10, 62, 14, "RISIKO"}};
  Good.Parts = {{40, -60, 52, -40, "coin slot"}};
  ASSERT_TRUE(machineart::LayoutFaults(Good).empty()) << Joined(machineart::LayoutFaults(Good));

  struct TCase {
    const char *Fault;
    machineart::Box Label;
    const char *Says;
  };
  const TCase Cases[] = {
      {"overlap of two labels", {55, 12, 66, 16, "EINWURF"}, "overlaps"},
      {"a label across its panel's border", {-44, -60, -34, -55, "JACKPOT"}, "leaves its panel"},
      {"a label on the border of its panel", {-20, -80, 0, -77, "LAST ROW"}, "leaves its panel"},
      {"a label under a part", {44, -41, 56, -37, "EINWURF"}, "under the coin slot"},
      {"a label past the front's edge", {-74, 0, -60, 4, "AUSZAHLUNG"}, "leaves the front"},
      {"a label running onto a panel", {-52, -42, -36, -38, "SERIE"}, "onto the panel"},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Fault);
    machineart::FrontLayout L = Good;
    L.Labels.push_back(C.Label);
    std::vector<std::string> Faults = machineart::LayoutFaults(L);
    ASSERT_FALSE(Faults.empty());
    EXPECT_NE(Joined(Faults).find(C.Says), std::string::npos) << Joined(Faults);
  }
}

} // namespace
