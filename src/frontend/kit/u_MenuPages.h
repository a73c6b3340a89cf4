// What the toolkit and the game call of the menu pages, which sit above
// them: building a page, filling the hints of the hovered line and applying
// a clicked option. The front end's TMenuText implements it; its one
// instance is `MenuText`, created at start (nullptr until then, and in
// tests that run without the pages: the callers then skip the call).
#pragma once
#include <cstdint>

class TMenuPages {
public:
  virtual void BuildPage(bool PageChanged) = 0;
  virtual void BuildHint() = 0;
  virtual void ApplyOption(uint8_t Line) = 0;

protected:
  ~TMenuPages() = default;
};

extern TMenuPages *MenuText;
