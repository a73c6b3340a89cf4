// The generator's Ogg Vorbis encoder, compiled into the sound tests.
#include "../../tools/datagen/ogg_encode.cpp"
