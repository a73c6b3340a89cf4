// The generator's 3DS writer, compiled into the render tests for their part meshes.
#include "../../tools/datagen/mesh3ds.cpp"
