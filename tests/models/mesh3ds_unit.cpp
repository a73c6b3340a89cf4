// The generator's 3DS writer, compiled into the model tests.
#include "../../tools/datagen/mesh3ds.cpp"
