/*
 * Reads a 3DS model from memory into a T3DModel by walking its tree of nested chunks. ReadModel
 * copies the data and finds the main chunk; ParseMain then hands objects to ParseMesh and
 * animation to ParseKeyframer, with ForEachChunk driving the loop on each level. Pos is the one
 * read position, while each chunk counts its own consumed bytes, and the two must advance
 * together. Animation nodes find their object by name, so an object has to be read before its
 * node. A failure at any depth ends the whole read with false.
 */
#include "models/u_qv3dsloader.h"
#include <cstring>
#include <limits>

namespace {
constexpr size_t NameBytes = 255; // at most 254 characters and the zero
// Key counts are stored in 16 bits, so a list may not grow beyond what they can hold.
constexpr size_t MaxKeys = 65535;
constexpr int PosList = 0, RotList = 1, ScaleList = 2;
} // namespace

T3DSLoader::T3DSLoader() = default;

// Ends each ReadModel, successful or not: the copied data is given back, the pointer to the
// caller's model is dropped, and no name or key index leaks into the next read.
void T3DSLoader::Release() {
  Data.clear();
  Data.shrink_to_fit();
  Current = T3DSChunk();
  Temp = T3DSChunk();
  KeyIndex.clear();
  ObjectByName.clear();
  Pos = 0;
  Model = nullptr;
}

bool T3DSLoader::ReadModel(T3DModel &M, const std::vector<uint8_t> &Stream) {
  return ReadModel(M, Stream.data(), Stream.size());
}

// Chunk lengths are signed 32-bit numbers, so larger data is refused before anything is copied. On
// a later failure M keeps what was read up to that point.
bool T3DSLoader::ReadModel(T3DModel &M, const uint8_t *Stream, size_t Size) {
  bool Ok = false;
  if (Size <= size_t(std::numeric_limits<int32_t>::max())) {
    Model = &M;
    Data.assign(Stream, Stream + Size);
    Pos = 0;
    // Objects already in the record (a caller reading into it again) are
    // named and keyed like the new ones.
    M.ObjectCount = int32_t(M.Objects.size());
    // KeyIndex runs parallel to Objects, one entry per object; ParseMain extends both together.
    KeyIndex.assign(M.Objects.size(), TKeyIndex());
    for (size_t i = 0; i < M.Objects.size(); ++i) {
      T3DObject &O = M.Objects[i];
      O.Name[sizeof O.Name - 1] = 0;
      // emplace keeps an existing entry, so of several objects with the same name the first one
      // receives the animation.
      ObjectByName.emplace(std::string(O.Name), int(i));
      for (size_t k = 0; k < O.PosKeys.size(); ++k)
        KeyIndex[i].Frames[PosList].emplace(O.PosKeys[k].Frame, uint32_t(k));
      for (size_t k = 0; k < O.RotKeys.size(); ++k)
        KeyIndex[i].Frames[RotList].emplace(O.RotKeys[k].Frame, uint32_t(k));
      for (size_t k = 0; k < O.ScaleKeys.size(); ++k)
        KeyIndex[i].Frames[ScaleList].emplace(O.ScaleKeys[k].Frame, uint32_t(k));
    }
    T3DSChunk Whole;
    Whole.Length = int32_t(Size);
    T3DSChunk Main;
    if (ReadChunkHeader(Main, Whole) && Main.ID == chunk3ds::Main) {
      Current = Main;
      Ok = ParseMain(Main, 1);
    }
  }
  Release();
  return Ok;
}

// ------------------------------------------------------------ bounded reads

bool T3DSLoader::Has(const T3DSChunk &Chunk, size_t N) const {
  // Written as a subtraction because Pos + N could wrap around; Pos never passes the end of the
  // data, so the difference cannot go below zero. The chunk's own limit comes second: with length
  // 20 and 18 bytes read, 2 more fit but 4 do not.
  if (N > Data.size() - Pos) return false;
  return int64_t(Chunk.BytesRead) + int64_t(N) <= int64_t(Chunk.Length);
}

// All or nothing: when N bytes do not fit, neither the position nor the chunk's count moves.
bool T3DSLoader::ReadBytes(T3DSChunk &Chunk, void *Out, size_t N) {
  if (!Has(Chunk, N)) return false;
  std::memcpy(Out, Data.data() + Pos, N);
  Pos += N;
  Chunk.BytesRead += int32_t(N);
  return true;
}

bool T3DSLoader::SkipBytes(T3DSChunk &Chunk, size_t N) {
  if (!Has(Chunk, N)) return false;
  Pos += N;
  Chunk.BytesRead += int32_t(N);
  return true;
}

// The low byte comes first, so the bytes 34 12 (hex) give 0x1234 on any processor.
bool T3DSLoader::ReadU16(T3DSChunk &Chunk, uint16_t &V) {
  uint8_t B[2];
  if (!ReadBytes(Chunk, B, 2)) return false;
  V = uint16_t(B[0] | (B[1] << 8));
  return true;
}

bool T3DSLoader::ReadU32(T3DSChunk &Chunk, uint32_t &V) {
  uint8_t B[4];
  if (!ReadBytes(Chunk, B, 4)) return false;
  V = uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24);
  return true;
}

bool T3DSLoader::ReadFloat(T3DSChunk &Chunk, float &V) {
  uint32_t U;
  if (!ReadU32(Chunk, U)) return false;
  std::memcpy(&V, &U, 4);
  return true;
}

// X, Y, Z of the file become (X, Z, Y).
bool T3DSLoader::ReadSwappedVector(T3DSChunk &Chunk, D3DVECTOR &V) {
  float X, Y, Z;
  if (!ReadFloat(Chunk, X) || !ReadFloat(Chunk, Y) || !ReadFloat(Chunk, Z)) return false;
  V.x = X;
  V.y = Z;
  V.z = Y;
  return true;
}

// The header is read inside the parent: it must fit in the data and in the
// parent's length. The header's own length is not checked against the
// parent (a child that claims too much ends the parent's loop after it).
bool T3DSLoader::ReadChunkHeader(T3DSChunk &Chunk, T3DSChunk &Parent) {
  if (!Has(Parent, 6)) return false;
  const uint8_t *P = Data.data() + Pos;
  Chunk.ID = uint16_t(P[0] | (P[1] << 8));
  Chunk.Length =
      int32_t(uint32_t(P[2]) | (uint32_t(P[3]) << 8) | (uint32_t(P[4]) << 16) | (uint32_t(P[5]) << 24));
  // The child counts its own six header bytes and Parent is left alone: ForEachChunk later adds
  // the child's full count to it, so adding them here too would count them twice.
  Chunk.BytesRead = 6;
  Pos += 6;
  return true;
}

// Cannot fail: a length beyond the data is cut to what is left. With length 100, 6 bytes read and
// 50 left, it moves 50 and the count becomes 56.
void T3DSLoader::SkipChunk(T3DSChunk &Chunk) {
  int64_t N = int64_t(Chunk.Length) - int64_t(Chunk.BytesRead);
  if (N <= 0) return;
  size_t Left = Data.size() - Pos;
  if (uint64_t(N) > Left) N = int64_t(Left);
  Pos += size_t(N);
  Chunk.BytesRead += int32_t(N);
}

// Dest needs room for NameBytes characters. A name without a zero among them fails the read
// instead of being cut short.
bool T3DSLoader::ReadName(char *Dest, T3DSChunk &Chunk) {
  for (size_t i = 0; i < NameBytes; ++i) {
    uint8_t B;
    if (!ReadBytes(Chunk, &B, 1)) return false;
    Dest[i] = char(B);
    if (B == 0) return true;
  }
  return false;
}

// ------------------------------------------------------------------ loops

template <typename THandler> bool T3DSLoader::ForEachChunk(T3DSChunk &Parent, int Depth, THandler Handle) {
  T3DSChunk Saved = Current;
  // One to five stray bytes at the end of a parent cannot hold a header, so they fail the read.
  while (Parent.BytesRead < Parent.Length) {
    T3DSChunk C;
    if (Depth >= MaxChunkDepth || !ReadChunkHeader(C, Parent)) return false; // C would nest too deep
    Current = C;
    // A length below 6, including one that turned negative, cannot even cover the header. Such a
    // chunk is passed over as a bare header, and the loop goes on six bytes later.
    if (C.Length >= 6 && !Handle(C)) return false;
    // Adds what was consumed, not what C claims, which keeps the parent's count in step with Pos.
    // Bytes a handler leaves unread are therefore taken as the next header.
    Parent.BytesRead += C.BytesRead;
  }
  Current = Saved;
  return true;
}

bool T3DSLoader::ParseMain(T3DSChunk &Parent, int Depth) {
  return ForEachChunk(Parent, Depth, [&](T3DSChunk &C) {
    switch (C.ID) {
    case chunk3ds::Editor:
      if (C.BytesRead < C.Length) {
        // The first sub-chunk (the mesh version) is passed whatever its id.
        if (Depth + 1 >= MaxChunkDepth || !ReadChunkHeader(Temp, C)) return false;
        // Temp is read outside the loop, so its bytes must be added to C by hand: C at 6 plus a
        // Temp of 10 bytes stands at 16.
        SkipChunk(Temp);
        C.BytesRead += Temp.BytesRead;
      }
      if (!ParseMain(C, Depth + 1)) return false;
      break;
    case chunk3ds::Object: {
      // Both lists grow before the name and mesh are read, since those steps reach the new object
      // through this index.
      int Index = Model->ObjectCount;
      Model->Objects.emplace_back();
      Model->ObjectCount = int32_t(Model->Objects.size());
      KeyIndex.emplace_back();
      if (!ReadName(Model->Objects[size_t(Index)].Name, C)) return false;
      ObjectByName.emplace(std::string(Model->Objects[size_t(Index)].Name), Index);
      if (!ParseMesh(C, Index, Depth + 1)) return false;
      break;
    }
    case chunk3ds::Keyframer:
      if (!ParseKeyframer(C, Depth + 1)) return false;
      break;
    default:
      SkipChunk(C);
      break;
    }
    return true;
  });
}

// The mesh container calls this method again with the same index, so the lists inside it land in
// the same object.
bool T3DSLoader::ParseMesh(T3DSChunk &Parent, int ObjectIndex, int Depth) {
  return ForEachChunk(Parent, Depth, [&](T3DSChunk &C) {
    T3DObject &Obj = Model->Objects[size_t(ObjectIndex)];
    switch (C.ID) {
    case chunk3ds::TriMesh:
      if (!ParseMesh(C, ObjectIndex, Depth + 1)) return false;
      break;
    case chunk3ds::VertexList:
      if (!ReadVertexList(Obj, C)) return false;
      SkipChunk(C);
      break;
    case chunk3ds::FaceList:
      // What follows the faces inside the chunk (material and smoothing
      // groups) is read by this loop as further chunks.
      if (!ReadFaceList(Obj, C)) return false;
      break;
    case chunk3ds::MapCoords:
      if (!ReadMapCoords(Obj, C)) return false;
      SkipChunk(C);
      break;
    default:
      SkipChunk(C);
      break;
    }
    return true;
  });
}

bool T3DSLoader::ParseKeyframer(T3DSChunk &Parent, int Depth) {
  return ForEachChunk(Parent, Depth, [&](T3DSChunk &C) {
    switch (C.ID) {
    case chunk3ds::KfSegment: {
      uint32_t Start, End;
      if (!ReadU32(C, Start) || !ReadU32(C, End)) return false;
      Model->StartFrame = float(Start);
      Model->EndFrame = float(End);
      break;
    }
    case chunk3ds::ObjectNode:
      if (!ParseNode(C, Depth + 1)) return false;
      break;
    default:
      SkipChunk(C);
      break;
    }
    return true;
  });
}

// Any other id is read as a scale track. This relies on ParseNode passing just the four ids it
// lists; a new one needs its own case here first.
bool T3DSLoader::ReadNodeData(T3DSChunk &C, int ObjectIndex) {
  switch (C.ID) {
  case chunk3ds::Pivot: return ReadSwappedVector(C, Model->Objects[size_t(ObjectIndex)].Pivot);
  case chunk3ds::PositionTrack: return ReadPositionTrack(ObjectIndex, C);
  case chunk3ds::RotationTrack: return ReadRotationTrack(ObjectIndex, C);
  default: return ReadScaleTrack(ObjectIndex, C);
  }
}

bool T3DSLoader::ParseNode(T3DSChunk &Parent, int Depth) {
  int ObjectIndex = -1; // the node's object: none until a header names one
  return ForEachChunk(Parent, Depth, [&](T3DSChunk &C) {
    switch (C.ID) {
    case chunk3ds::NodeHeader: {
      char Name[256] = {};
      if (!ReadName(Name, C)) return false;
      auto It = ObjectByName.find(std::string(Name));
      // A node whose name matches no object is no error. Its header is skipped, and ObjectIndex
      // keeps its value.
      if (It == ObjectByName.end()) {
        SkipChunk(C);
        break;
      }
      ObjectIndex = It->second;
      uint16_t Flags1, Flags2, ParentValue;
      if (!ReadU16(C, Flags1) || !ReadU16(C, Flags2) || !ReadU16(C, ParentValue)) return false;
      // 0xFFFF marks a node without a parent and becomes -1; other numbers are kept, so 2 stays 2.
      Model->Objects[size_t(ObjectIndex)].ParentIndex = ParentValue == 0xFFFF ? -1 : int32_t(ParentValue);
      break;
    }
    case chunk3ds::Pivot:
    case chunk3ds::PositionTrack:
    case chunk3ds::RotationTrack:
    case chunk3ds::ScaleTrack:
      // The node's data; passed over while no header named an object.
      if (ObjectIndex < 0) SkipChunk(C);
      else if (!ReadNodeData(C, ObjectIndex)) return false;
      break;
    default:
      SkipChunk(C);
      break;
    }
    return true;
  });
}

// ---------------------------------------------------------------- readers

bool T3DSLoader::ReadVertexList(T3DObject &Obj, T3DSChunk &Chunk) {
  uint16_t Count;
  // A vertex takes three floats, 12 bytes, so 1000 vertices need 12000. Checking this first means
  // a false count fails before the object's old list is replaced.
  if (!ReadU16(Chunk, Count) || !Has(Chunk, size_t(Count) * 12)) return false;
  Obj.Vertices.assign(Count, D3DVECTOR());
  Obj.VertexCount = Count;
  for (D3DVECTOR &V : Obj.Vertices)
    if (!ReadSwappedVector(Chunk, V)) return false;
  return true;
}

bool T3DSLoader::ReadFaceList(T3DObject &Obj, T3DSChunk &Chunk) {
  uint16_t Count;
  if (!ReadU16(Chunk, Count) || !Has(Chunk, size_t(Count) * 8)) return false;
  Obj.Faces.assign(Count, T3DFace());
  Obj.FaceCount = Count;
  for (T3DFace &F : Obj.Faces) {
    uint16_t A, B, C, Flags;
    if (!ReadU16(Chunk, A) || !ReadU16(Chunk, B) || !ReadU16(Chunk, C) || !ReadU16(Chunk, Flags))
      return false;
    // Exchanging Y and Z mirrors the mesh and so reverses the turning sense of each triangle.
    // Storing the corners as C, B, A turns it back, so both changes belong together. Flags is read
    // only to move past it.
    F.Index[0] = C;
    F.Index[1] = B;
    F.Index[2] = A;
  }
  return true;
}

bool T3DSLoader::ReadMapCoords(T3DObject &Obj, T3DSChunk &Chunk) {
  uint16_t Count;
  if (!ReadU16(Chunk, Count) || !Has(Chunk, size_t(Count) * 8)) return false;
  Obj.TexCoords.assign(Count, T3DTexCoord());
  Obj.TexCoordCount = Count;
  for (T3DTexCoord &T : Obj.TexCoords)
    if (!ReadFloat(Chunk, T.U) || !ReadFloat(Chunk, T.V)) return false;
  return true;
}

// Takes 14 bytes: 10 passed over, the 16-bit key count, and 2 more passed over. KeyCount therefore
// stays at 65535 or below.
bool T3DSLoader::ReadTrackHeader(T3DSChunk &Chunk, uint32_t &KeyCount) {
  uint16_t Low;
  if (!SkipBytes(Chunk, 10) || !ReadU16(Chunk, Low) || !SkipBytes(Chunk, 2)) return false;
  KeyCount = Low;
  return true;
}

// Finds the key of Frame in a list through its frame index, or appends one.
// False when the list would exceed 65535 keys.
template <typename Key>
static bool KeyForFrame(std::vector<Key> &Keys, std::unordered_map<uint16_t, uint32_t> &Index, uint16_t Frame,
                        uint32_t &At) {
  auto It = Index.find(Frame);
  if (It != Index.end()) {
    At = It->second;
    return true;
  }
  if (Keys.size() >= MaxKeys) return false;
  // New keys go to the end, so the list keeps the order of arrival and is not sorted by frame.
  At = uint32_t(Keys.size());
  Keys.emplace_back();
  Keys.back().Frame = Frame;
  Index.emplace(Frame, At);
  return true;
}

bool T3DSLoader::ReadVectorTrack(std::vector<TVectorKey> &Keys, uint16_t &Count,
                                 std::unordered_map<uint16_t, uint32_t> &Index, T3DSChunk &Chunk) {
  uint32_t N;
  // A key takes 18 bytes: 2 for the frame, 4 passed over and 12 for the vector, so 3 keys need 54.
  if (!ReadTrackHeader(Chunk, N) || !Has(Chunk, size_t(N) * 18)) return false;
  for (uint32_t k = 0; k < N; ++k) {
    uint16_t Frame;
    uint32_t At;
    D3DVECTOR V;
    if (!ReadU16(Chunk, Frame) || !KeyForFrame(Keys, Index, Frame, At)) return false;
    if (!SkipBytes(Chunk, 4) || !ReadSwappedVector(Chunk, V)) return false;
    Keys[At].X = V.x;
    Keys[At].Y = V.y;
    Keys[At].Z = V.z;
    // Updated with each key, so the count still matches the list if a later key fails.
    Count = uint16_t(Keys.size());
  }
  return true;
}

bool T3DSLoader::ReadPositionTrack(int ObjectIndex, T3DSChunk &Chunk) {
  T3DObject &Obj = Model->Objects[size_t(ObjectIndex)];
  return ReadVectorTrack(Obj.PosKeys, Obj.PosKeyCount, KeyIndex[size_t(ObjectIndex)].Frames[PosList], Chunk);
}

// Scales go through the same axis exchange as positions, so a factor along the file's Z ends up in
// Y, where that axis now lies.
bool T3DSLoader::ReadScaleTrack(int ObjectIndex, T3DSChunk &Chunk) {
  T3DObject &Obj = Model->Objects[size_t(ObjectIndex)];
  return ReadVectorTrack(Obj.ScaleKeys, Obj.ScaleKeyCount, KeyIndex[size_t(ObjectIndex)].Frames[ScaleList],
                         Chunk);
}

// Each key in the file turns on from the one before it. Relative keeps that single turn, Absolute
// the sum so far: 30 and then 45 degrees about one axis give absolute turns of 30 and 75. A key
// takes 22 bytes, 4 more than a vector key, for the angle.
bool T3DSLoader::ReadRotationTrack(int ObjectIndex, T3DSChunk &Chunk) {
  T3DObject &Obj = Model->Objects[size_t(ObjectIndex)];
  std::unordered_map<uint16_t, uint32_t> &Index = KeyIndex[size_t(ObjectIndex)].Frames[RotList];
  uint32_t N;
  if (!ReadTrackHeader(Chunk, N) || !Has(Chunk, size_t(N) * 22)) return false;
  for (uint32_t k = 0; k < N; ++k) {
    uint16_t Frame;
    uint32_t At;
    float Angle;
    D3DVECTOR Axis;
    if (!ReadU16(Chunk, Frame) || !KeyForFrame(Obj.RotKeys, Index, Frame, At)) return false;
    if (!SkipBytes(Chunk, 4) || !ReadFloat(Chunk, Angle) || !ReadSwappedVector(Chunk, Axis)) return false;
    D3DXVECTOR3 A(Axis);
    D3DXQUATERNION Relative, Absolute;
    D3DXQuaternionRotationAxis(&Relative, &A, Angle);
    // The first key has no predecessor, so its own turn is already the absolute one.
    if (At == 0) {
      Absolute = Relative;
    } else {
      D3DXQUATERNION Before = Obj.RotKeys[At - 1].Absolute;
      // D3DX applies the first factor first: the key's own turn, then the turn accumulated before
      // it. Swapping the factors would change the result whenever the axes differ.
      D3DXQuaternionMultiply(&Absolute, &Relative, &Before);
    }
    Obj.RotKeys[At].Relative = Relative;
    Obj.RotKeys[At].Absolute = Absolute;
    Obj.RotKeyCount = uint16_t(Obj.RotKeys.size());
  }
  return true;
}
