// Shared small types of the engine.
#pragma once
#include <string>
#include <vector>

// A list of text lines (Windows-1252 bytes).
using TStringList = std::vector<std::string>;
