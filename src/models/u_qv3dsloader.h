// The reader of 3DS mesh data. T3DSLoader walks the chunks of a whole 3DS
// file held in memory and fills a T3DModel: the mesh objects (vertices,
// triangles, mapping coordinates) and, from the keyframer, each object's
// parent, pivot and position, rotation and scale keys, and the animation
// segment. Everything else in the file is passed over. Vectors come out in
// the program's axes (Y and Z exchanged) and triangles with their corner
// order reversed, so that they stay front-facing.
//
// The reader is bounded: chunks nested deeper than MaxChunkDepth, a read
// beyond the data or beyond the chunk being read, an unterminated name and
// a key list of more than 65535 keys all fail the read.
#pragma once
#include "platform/d3dx/d3dx8math.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct TVectorKey {
  uint16_t Frame;
  float X, Y, Z;
};

struct TRotationKey {
  uint16_t Frame;
  D3DXQUATERNION Relative; // the key's own rotation
  D3DXQUATERNION Absolute; // the rotation accumulated up to this key
};

struct T3DTexCoord {
  float U, V;
};

struct T3DFace {
  uint32_t Index[3];
};

struct T3DObject {
  char Name[256] = {};
  int32_t ParentIndex = 0;
  uint16_t PosKeyCount = 0;
  std::vector<TVectorKey> PosKeys;
  uint16_t RotKeyCount = 0;
  std::vector<TRotationKey> RotKeys;
  uint16_t ScaleKeyCount = 0;
  std::vector<TVectorKey> ScaleKeys;
  int32_t VertexCount = 0;
  int32_t FaceCount = 0;
  int32_t TexCoordCount = 0;
  std::vector<D3DVECTOR> Vertices;
  std::vector<T3DFace> Faces;
  std::vector<T3DTexCoord> TexCoords;
  D3DVECTOR Pivot;
};

struct T3DModel {
  int32_t ObjectCount = 0;
  std::vector<T3DObject> Objects;
  float StartFrame = 0;
  float EndFrame = 0;
};

struct T3DSChunk {
  uint16_t ID = 0;
  int32_t Length = 0;    // of the whole chunk, header included
  int32_t BytesRead = 0; // consumed so far, header included
};

// Chunk ids the reader takes.
namespace chunk3ds {
constexpr uint16_t Main = 0x4D4D, Version = 0x0002, Editor = 0x3D3D, MeshVersion = 0x3D3E, Object = 0x4000,
                   TriMesh = 0x4100, VertexList = 0x4110, FaceList = 0x4120, FaceMaterial = 0x4130,
                   MapCoords = 0x4140, Smoothing = 0x4150, LocalAxes = 0x4160, Light = 0x4600,
                   Camera = 0x4700, Material = 0xAFFF, Keyframer = 0xB000, KfHeader = 0xB00A,
                   KfSegment = 0xB008, KfCurrentFrame = 0xB009, ObjectNode = 0xB002, NodeHeader = 0xB010,
                   InstanceName = 0xB011, Pivot = 0xB013, PositionTrack = 0xB020, RotationTrack = 0xB021,
                   ScaleTrack = 0xB022, NodeId = 0xB030;
} // namespace chunk3ds

class T3DSLoader {
public:
  static constexpr int MaxChunkDepth = 32;

  T3DSLoader();
  // Reads the whole of Stream into Model (zero-filled by the caller). True
  // when the data begins with the main chunk and reads without a fault; on
  // false Model may hold a part of the data.
  bool ReadModel(T3DModel &Model, const std::vector<uint8_t> &Stream);
  bool ReadModel(T3DModel &Model, const uint8_t *Stream, size_t Size);

  std::vector<uint8_t> Data; // the whole 3DS data
  T3DSChunk Current;         // the chunk being read at the current level
  T3DSChunk Temp;            // the editor chunk's first sub-chunk

private:
  // Merges keys by frame: per object, the index of each frame's key in the
  // position, rotation and scale lists.
  struct TKeyIndex {
    std::unordered_map<uint16_t, uint32_t> Frames[3];
  };

  void Release();
  bool ParseMain(T3DSChunk &Parent, int Depth);
  bool ParseMesh(T3DSChunk &Parent, int ObjectIndex, int Depth);
  bool ParseKeyframer(T3DSChunk &Parent, int Depth);
  bool ParseNode(T3DSChunk &Parent, int Depth);
  // Reads the sub-chunks of Parent one after the other; Handle reads (or
  // skips) each chunk that is longer than its header and returns false on a
  // failed read. Nesting deeper than the limit fails.
  template <typename THandler> bool ForEachChunk(T3DSChunk &Parent, int Depth, THandler Handle);
  // Pivot, position, rotation or scale track of the node's object.
  bool ReadNodeData(T3DSChunk &C, int ObjectIndex);
  bool ReadChunkHeader(T3DSChunk &Chunk, T3DSChunk &Parent);
  void SkipChunk(T3DSChunk &Chunk);
  bool ReadName(char *Dest, T3DSChunk &Chunk);
  bool ReadVertexList(T3DObject &Obj, T3DSChunk &Chunk);
  bool ReadFaceList(T3DObject &Obj, T3DSChunk &Chunk);
  bool ReadMapCoords(T3DObject &Obj, T3DSChunk &Chunk);
  bool ReadVectorTrack(std::vector<TVectorKey> &Keys, uint16_t &Count,
                       std::unordered_map<uint16_t, uint32_t> &Index, T3DSChunk &Chunk);
  bool ReadPositionTrack(int ObjectIndex, T3DSChunk &Chunk);
  bool ReadRotationTrack(int ObjectIndex, T3DSChunk &Chunk);
  bool ReadScaleTrack(int ObjectIndex, T3DSChunk &Chunk);
  bool ReadTrackHeader(T3DSChunk &Chunk, uint32_t &KeyCount);

  // Bounded reads: each checks the data left and the chunk's length and
  // adds what it consumed to the chunk's BytesRead.
  bool Has(const T3DSChunk &Chunk, size_t N) const;
  bool ReadBytes(T3DSChunk &Chunk, void *Out, size_t N);
  bool ReadU16(T3DSChunk &Chunk, uint16_t &V);
  bool ReadU32(T3DSChunk &Chunk, uint32_t &V);
  bool ReadFloat(T3DSChunk &Chunk, float &V);
  bool ReadSwappedVector(T3DSChunk &Chunk, D3DVECTOR &V);
  bool SkipBytes(T3DSChunk &Chunk, size_t N);

  T3DModel *Model = nullptr;
  size_t Pos = 0;
  std::vector<TKeyIndex> KeyIndex;
  std::unordered_map<std::string, int> ObjectByName;
};
