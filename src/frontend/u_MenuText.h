// The menu pages, their backgrounds, hints and options. One instance
// `MenuText` (no fields), reached from below through TMenuPages.
#pragma once
#include "frontend/kit/u_MenuPages.h"

class TMenuText final : public TMenuPages {
public:
  void BuildPage(bool PageChanged) override;
  void BuildHint() override;
  void ApplyOption(uint8_t Line) override;
};
