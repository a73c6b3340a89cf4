// The menu pages, their backgrounds, hints and options. One instance
// `MenuText` (no fields).
#pragma once

class TMenuText {
public:
  void BuildPage(bool PageChanged);
};

extern TMenuText *MenuText;
