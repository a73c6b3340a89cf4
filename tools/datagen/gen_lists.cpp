// The list files of the menus: the languages (LANGS.TXT) and, in one block
// per language in that order, the names of the object-detail levels
// (MESHES.TXT) and of the texture-quality levels (TEXTURES.TXT; level 1 reads
// the textures of the ".LOW" folders). MUSIC.TXT comes with the music.
#include "datagen.h"

namespace {

void Generate(datagen::DataWriter &W) {
  W.WriteTextList("LANGS.TXT", {"ENGLISH", "DEUTSCH"});
  W.WriteTextList("MESHES.TXT", {"HIGH", "LOW", "HOCH", "NIEDRIG"});
  W.WriteTextList("TEXTURES.TXT", {"HIGH", "LOW", "HOCH", "NIEDRIG"});
}

datagen::Registration Reg("lists", 5, Generate);

} // namespace
