// The generator's Ogg Vorbis encoder, for a music track in the shell tests.
#include "../../tools/datagen/ogg_encode.cpp"
