// An engine with window and device on the null back end, for the tests of
// the camera, the pick ray, textures and sprites.
#pragma once
#include "support/engine_fixture.h"

class NullEngineTest : public testsupport::EngineTest<> {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartEngine(800, 600);
  }
};
