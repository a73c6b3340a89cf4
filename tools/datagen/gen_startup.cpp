// The files the start-up reads before anything else: the design size.
#include "datagen.h"

namespace {
void Generate(datagen::DataWriter &W) { W.WriteTextList("DEFRESO.TXT", {"800", "600"}); }
datagen::Registration Reg("startup", 0, Generate);
} // namespace
