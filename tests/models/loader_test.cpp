/*
 * Byte vectors built in memory go through the reader, and the resulting record is compared with
 * known numbers. Well-formed files come from the mesh3ds writer; unusual or broken ones are put
 * together chunk by chunk with the helpers of modeltest, where a chunk's length covers its 6-byte
 * header and its payload. Each read uses a new loader, so whatever lasts between two reads lives
 * in the T3DModel the caller passes in. The first tests fix the axis, winding and key rules, the
 * later ones the limits and the refusal of damaged data.
 */
#include "model_support.h"
#include "models/u_qv3dsloader.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace modeltest;
using mesh3ds::V3;

// The loader lives for one call only. M is filled in place and not cleared here, so a test that
// wants a clean result must pass a new record, while the append test passes the same one twice.
bool Read(const std::vector<uint8_t> &Data, T3DModel &M) {
  T3DSLoader L;
  return L.ReadModel(M, Data);
}

void ExpectVec(const D3DVECTOR &V, float X, float Y, float Z) {
  EXPECT_FLOAT_EQ(V.x, X);
  EXPECT_FLOAT_EQ(V.y, Y);
  EXPECT_FLOAT_EQ(V.z, Z);
}

// Compares component by component, so Q and -Q count as different although they stand for the same
// rotation: the sign is part of what is tested. The tolerance is absolute because accumulated
// products carry rounding errors.
void ExpectQuat(const D3DXQUATERNION &Q, const D3DXQUATERNION &E) {
  EXPECT_NEAR(Q.x, E.x, 1e-6);
  EXPECT_NEAR(Q.y, E.y, 1e-6);
  EXPECT_NEAR(Q.z, E.z, 1e-6);
  EXPECT_NEAR(Q.w, E.w, 1e-6);
}

// The angle is in radians and the axis need not have unit length, as D3DX normalizes it.
// AxisAngle(1, 0, 0, 0.5f) gives about (0.247, 0, 0, 0.969), the sine and cosine of half the
// angle.
D3DXQUATERNION AxisAngle(float X, float Y, float Z, float A) {
  D3DXVECTOR3 Axis(X, Y, Z);
  D3DXQUATERNION Q;
  D3DXQuaternionRotationAxis(&Q, &Axis, A);
  return Q;
}

// The writer describes a mesh in the program's axes; the reader gives it
// back unchanged, with the keyframer's parents, pivots, keys and segment.
TEST(Reader3DS, ReadsBackWhatTheWriterWrote) {
  mesh3ds::Model M;
  M.StartFrame = 10;
  M.EndFrame = 100;
  mesh3ds::Object A = mesh3ds::Quad("PANEL", 2, 1);
  mesh3ds::Object B = mesh3ds::Box("KNOB", 1, 1, 1);
  // A parent is named by its place in M.Objects, so 0 means PANEL and holds only while A stays
  // first in the list below.
  B.ParentIndex = 0;
  B.Pivot = V3(0.5f, 1, 2);
  // Entry 0 is changed in place, which relies on Box having given each key list a first key;
  // further keys are appended after it.
  B.PosKeys[0].Value = V3(1, 2, 3);
  B.PosKeys.push_back({50, V3(4, 5, 6)});
  // A rotation key is frame, angle, axis. The two axes differ so that the order of accumulation
  // shows in the result.
  B.RotKeys[0] = {0, 0.5f, V3(1, 0, 0)};
  B.RotKeys.push_back({20, 0.25f, V3(0, 1, 0)});
  B.ScaleKeys[0].Value = V3(2, 3, 4);
  M.Objects = {A, B};
  T3DModel R;
  ASSERT_TRUE(Read(mesh3ds::Write(M), R));
  // The record keeps a count beside each vector. Both are compared, since code that trusts the
  // count would index past a shorter vector.
  ASSERT_EQ(R.ObjectCount, 2);
  ASSERT_EQ(R.Objects.size(), 2u);
  EXPECT_FLOAT_EQ(R.StartFrame, 10);
  EXPECT_FLOAT_EQ(R.EndFrame, 100);
  for (int i = 0; i < 2; ++i) {
    const mesh3ds::Object &S = M.Objects[size_t(i)];
    const T3DObject &O = R.Objects[size_t(i)];
    SCOPED_TRACE(S.Name);
    EXPECT_EQ(std::string(O.Name), S.Name);
    EXPECT_EQ(O.ParentIndex, S.ParentIndex);
    // The lengths are asserted, not just expected: a mismatch ends the test before the loop can
    // index outside either list.
    ASSERT_EQ(O.VertexCount, int32_t(S.Vertices.size()));
    for (size_t v = 0; v < S.Vertices.size(); ++v)
      ExpectVec(O.Vertices[v], S.Vertices[v].X, S.Vertices[v].Y, S.Vertices[v].Z);
    ASSERT_EQ(O.FaceCount, int32_t(S.Faces.size()));
    for (size_t f = 0; f < S.Faces.size(); ++f) {
      EXPECT_EQ(O.Faces[f].Index[0], S.Faces[f].A);
      EXPECT_EQ(O.Faces[f].Index[1], S.Faces[f].B);
      EXPECT_EQ(O.Faces[f].Index[2], S.Faces[f].C);
    }
    ASSERT_EQ(O.TexCoordCount, int32_t(S.TexCoords.size()));
    for (size_t t = 0; t < S.TexCoords.size(); ++t) {
      EXPECT_FLOAT_EQ(O.TexCoords[t].U, S.TexCoords[t].Tu);
      // The writer flips V and the reader leaves it flipped: a Tv of 0.75 comes back as 0.25.
      // Whoever uses the record has to turn it back.
      EXPECT_FLOAT_EQ(O.TexCoords[t].V, 1.0f - S.TexCoords[t].Tv);
    }
    ExpectVec(O.Pivot, S.Pivot.X, S.Pivot.Y, S.Pivot.Z);
    ASSERT_EQ(O.PosKeyCount, S.PosKeys.size());
    ASSERT_EQ(O.PosKeys.size(), S.PosKeys.size());
    for (size_t k = 0; k < S.PosKeys.size(); ++k) {
      EXPECT_EQ(O.PosKeys[k].Frame, S.PosKeys[k].Frame);
      EXPECT_FLOAT_EQ(O.PosKeys[k].X, S.PosKeys[k].Value.X);
      EXPECT_FLOAT_EQ(O.PosKeys[k].Y, S.PosKeys[k].Value.Y);
      EXPECT_FLOAT_EQ(O.PosKeys[k].Z, S.PosKeys[k].Value.Z);
    }
    ASSERT_EQ(O.ScaleKeyCount, S.ScaleKeys.size());
    EXPECT_FLOAT_EQ(O.ScaleKeys[0].X, S.ScaleKeys[0].Value.X);
    EXPECT_FLOAT_EQ(O.ScaleKeys[0].Y, S.ScaleKeys[0].Value.Y);
    EXPECT_FLOAT_EQ(O.ScaleKeys[0].Z, S.ScaleKeys[0].Value.Z);
    // Only the number is compared here, because the source holds angle and axis while the record
    // holds quaternions; the values are checked after the loop.
    ASSERT_EQ(O.RotKeyCount, S.RotKeys.size());
  }
  // Rotation keys: relative as stored, absolute accumulated (this key's
  // rotation followed by the ones before).
  const T3DObject &K = R.Objects[1];
  D3DXQUATERNION R0 = AxisAngle(1, 0, 0, 0.5f), R1 = AxisAngle(0, 1, 0, 0.25f), Acc;
  // D3DX returns the rotation of the first operand followed by that of the second. Turns about x
  // and y do not commute, so exchanging R1 and R0 would give another quaternion.
  D3DXQuaternionMultiply(&Acc, &R1, &R0);
  EXPECT_EQ(K.RotKeys[1].Frame, 20);
  ExpectQuat(K.RotKeys[0].Relative, R0);
  // With no key before it, the first key's absolute rotation equals its relative one.
  ExpectQuat(K.RotKeys[0].Absolute, R0);
  ExpectQuat(K.RotKeys[1].Relative, R1);
  ExpectQuat(K.RotKeys[1].Absolute, Acc);
}

// Vertex (1, 2, 3) of the file is (1, 3, 2) in the program; face (0, 1, 2)
// becomes (2, 1, 0); pivots, position and scale keys and rotation axes are
// exchanged alike, rotation angles taken as stored.
TEST(Reader3DS, ExchangesYAndZAndReversesWinding) {
  Raw Verts;
  // Nine different values make any mixed-up component visible: the third vertex (7, 8, 9) has to
  // arrive as (7, 9, 8).
  Verts.U16(3).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).F32(7).F32(8).F32(9);
  Raw Faces;
  // One face: the count, three vertex indices and a fourth word that completes the face record.
  Faces.U16(1).U16(0).U16(1).U16(2).U16(0);
  Raw Obj;
  Obj.Str("A").Add(Chunk(0x4100, Raw().Add(Chunk(0x4110, Verts)).Add(Chunk(0x4120, Faces))));
  Raw Node;
  // The last word of 0xB010 is the parent index, and 0xFFFF arrives as -1, no parent. The header
  // precedes the pivot and the tracks because the reader needs a named object to put them on. In
  // the 0xB021 track the angle stands before the axis.
  Node.Add(Chunk(0xB010, Raw().Str("A").U16(0).U16(0).U16(0xFFFF)))
      .Add(Chunk(0xB013, Raw().F32(1).F32(2).F32(3)))
      .Add(Chunk(0xB020, Track({{0, {1, 2, 3}}})))
      .Add(Chunk(0xB021, Track({{0, {0.5f, 0, 1, 0}}})))
      .Add(Chunk(0xB022, Track({{0, {4, 5, 6}}})));
  // The small 0x3D3E chunk has to come first inside 0x3D3D: the reader passes the first sub-chunk
  // there unread, so the object would be lost in that place.
  std::vector<uint8_t> Data =
      MainChunk(Raw()
                    .Add(Chunk(0x3D3D, Raw().Add(Chunk(0x3D3E, Raw().U32(3))).Add(Chunk(0x4000, Obj))))
                    .Add(Chunk(0xB000, Chunk(0xB002, Node))));
  T3DModel M;
  ASSERT_TRUE(Read(Data, M));
  const T3DObject &O = M.Objects.at(0);
  ExpectVec(O.Vertices[0], 1, 3, 2);
  ExpectVec(O.Vertices[2], 7, 9, 8);
  EXPECT_EQ(O.Faces[0].Index[0], 2u);
  EXPECT_EQ(O.Faces[0].Index[1], 1u);
  EXPECT_EQ(O.Faces[0].Index[2], 0u);
  EXPECT_EQ(O.ParentIndex, -1);
  ExpectVec(O.Pivot, 1, 3, 2);
  EXPECT_FLOAT_EQ(O.PosKeys[0].Y, 3);
  EXPECT_FLOAT_EQ(O.PosKeys[0].Z, 2);
  EXPECT_FLOAT_EQ(O.ScaleKeys[0].Y, 6);
  EXPECT_FLOAT_EQ(O.ScaleKeys[0].Z, 5);
  // The file's axis (0, 1, 0) is the program's z axis.
  ExpectQuat(O.RotKeys[0].Relative, AxisAngle(0, 0, 1, 0.5f));
}

// One file and what must come out of it. The cases are filled by position, so the order of the
// fields matters: 2, 3, 1, 0, 0, 0 means two objects, the last with 3 vertices, 1 face, no mapping
// coordinates and parent 0, and an end frame of 0. A new case must yield at least one object, with
// no position keys and a pivot x of 0, because the test checks this for all of them.
struct ShapeCase {
  const char *What;
  std::vector<uint8_t> Data;
  int Objects, Vertices, Faces, TexCoords; // of the last object
  int Parent;                              // of the last object
  float EndFrame;
};

// The face list's payload goes on after its faces: 10 bytes of count and face, then sub-chunks of
// 14 and 10 bytes, 34 in all. The reader must leave by the chunk's length, not by the face count.
Raw FaceListWithGroups() {
  Raw Faces;
  Faces.U16(1).U16(0).U16(1).U16(2).U16(0);
  Faces.Add(Chunk(0x4130, Raw().Str("MAT").U16(1).U16(0))).Add(Chunk(0x4150, Raw().U32(1)));
  return Faces;
}

std::vector<ShapeCase> ShapeCases() {
  Raw Verts;
  Verts.U16(3).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(0).F32(1);
  Raw Map;
  Map.U16(3).F32(0).F32(0).F32(1).F32(0).F32(0).F32(1);
  std::vector<ShapeCase> C;
  // Without a keyframer nothing sets a parent or a range, so the parent stays 0 and the end frame
  // 0.
  C.push_back(
      {"no keyframer",
       MainChunk(Raw().Add(
           Chunk(0x3D3D,
                 Raw().Add(Chunk(0x3D3E, Raw().U32(3))).Add(TriangleObject("A")).Add(TriangleObject("B"))))),
       2, 3, 1, 0, 0, 0});
  // The name alone makes an object: the lamp is counted although it has no vertices and no faces.
  C.push_back({"light-only object",
               MainChunk(Chunk(0x3D3D, Raw()
                                           .Add(Chunk(0x3D3E, Raw().U32(3)))
                                           .Add(Chunk(0x4000, Raw().Str("LAMP").Add(Chunk(
                                                                  0x4600, Raw().F32(1).F32(2).F32(3))))))),
               1, 0, 0, 0, 0, 0});
  // The face list's own groups are passed over; the mapping list after it
  // is still read.
  Raw Mesh;
  // 0x4160 holds a mere 4 bytes here and is stepped over by its length; the mapping list behind it
  // must still be found.
  Mesh.Add(Chunk(0x4110, Verts)).Add(Chunk(0x4120, FaceListWithGroups())).Add(Chunk(0x4160, Raw().F32(0)));
  Mesh.Add(Chunk(0x4140, Map));
  Raw Grouped = Chunk(0x4000, Raw().Str("A").Add(Chunk(0x4100, Mesh)));
  C.push_back({"groups inside the face list",
               MainChunk(Chunk(0x3D3D, Raw().Add(Chunk(0x3D3E, Raw().U32(3))).Add(Grouped))), 1, 3, 1, 3, 0,
               0});
  // Materials, version, unknown chunks and an object right under the main
  // chunk; the editor's first sub-chunk is passed whatever its id.
  C.push_back(
      {"skipped chunks and objects under main",
       MainChunk(Raw()
                     .Add(Chunk(0x0002, Raw().U32(3)))
                     .Add(Chunk(0x3D3D, Raw()
                                            .Add(TriangleObject("PASSED"))
                                            .Add(Chunk(0xAFFF, Raw().Add(Chunk(0xA000, Raw().Str("M")))))
                                            .Add(TriangleObject("A"))))
                     .Add(Chunk(0x1234, Raw().U32(7)))
                     .Add(TriangleObject("B"))),
       2, 3, 1, 0, 0, 0});
  // A chunk claiming less than its header is passed after its 6 bytes.
  C.push_back({"chunk shorter than its header",
               MainChunk(Raw().Add(Raw().U16(0x1234).U32(2)).Add(TriangleObject("A"))), 1, 3, 1, 0, 0, 0});
  // A node naming no object: its header rest, pivot and tracks are passed;
  // the next node is read.
  Raw Nobody;
  Nobody.Add(Chunk(0xB010, Raw().Str("NONE").U16(0).U16(0).U16(0)));
  // The nines are markers. If this pivot or track landed on A or B, the pivot and key checks in
  // the test would show it.
  Nobody.Add(Chunk(0xB013, Raw().F32(9).F32(9).F32(9))).Add(Chunk(0xB020, Track({{0, {9, 9, 9}}})));
  Raw NodeB;
  NodeB.Add(Chunk(0xB030, Raw().U16(1))).Add(Chunk(0xB010, Raw().Str("B").U16(0).U16(0).U16(0)));
  Raw Kf;
  // The second number of 0xB008 is the end frame, which gives the 100 expected of this case.
  Kf.Add(Chunk(0xB00A, Raw().U16(5).Str("MAXSCENE").U32(100))).Add(Chunk(0xB008, Raw().U32(0).U32(100)));
  Kf.Add(Chunk(0xB002, Nobody)).Add(Chunk(0xB002, NodeB));
  C.push_back({"node naming no object",
               MainChunk(Raw().Add(TriangleObject("A")).Add(TriangleObject("B")).Add(Chunk(0xB000, Kf))), 2,
               3, 1, 0, 0, 100});
  // Pivots and tracks before any header are passed.
  C.push_back(
      {"tracks before the header",
       MainChunk(Raw()
                     .Add(TriangleObject("A"))
                     .Add(Chunk(0xB000, Chunk(0xB002, Raw()
                                                          .Add(Chunk(0xB020, Track({{0, {9, 9, 9}}})))
                                                          .Add(Chunk(0xB010, Raw().Str("A").U16(0).U16(0).U16(
                                                                                 3))))))),
       1, 3, 1, 0, 3, 0});
  // Three objects, the same name twice: a node takes the first of them.
  return C;
}

TEST(Reader3DS, ShapesOfFiles) {
  for (const ShapeCase &C : ShapeCases()) {
    SCOPED_TRACE(C.What);
    T3DModel M;
    ASSERT_TRUE(Read(C.Data, M));
    ASSERT_EQ(M.ObjectCount, C.Objects);
    ASSERT_EQ(int(M.Objects.size()), C.Objects);
    // Taking the last object is sound because the asserts above have matched the size with a
    // case's count, which is at least 1.
    const T3DObject &O = M.Objects.back();
    EXPECT_EQ(O.VertexCount, C.Vertices);
    EXPECT_EQ(int(O.Vertices.size()), C.Vertices);
    EXPECT_EQ(O.FaceCount, C.Faces);
    EXPECT_EQ(O.TexCoordCount, C.TexCoords);
    EXPECT_EQ(O.ParentIndex, C.Parent);
    EXPECT_FLOAT_EQ(M.EndFrame, C.EndFrame);
    // Holds for each case because none gives a track or pivot to a node that has already named an
    // existing object.
    for (const T3DObject &Any : M.Objects) {
      EXPECT_TRUE(Any.PosKeys.empty());
      EXPECT_FLOAT_EQ(Any.Pivot.x, 0);
    }
  }
}

TEST(Reader3DS, NodeTakesTheFirstObjectOfItsName) {
  std::vector<uint8_t> Data = MainChunk(
      Raw()
          .Add(TriangleObject("A"))
          .Add(TriangleObject("A"))
          .Add(Chunk(0xB000, Chunk(0xB002, Raw().Add(Chunk(0xB010, Raw().Str("A").U16(0).U16(0).U16(7)))))));
  T3DModel M;
  ASSERT_TRUE(Read(Data, M));
  // The parent 7 goes to the first A only; the second keeps 0, the value of an object that no node
  // has named.
  EXPECT_EQ(M.Objects[0].ParentIndex, 7);
  EXPECT_EQ(M.Objects[1].ParentIndex, 0);
}

// Keys of one frame merge: the later values overwrite the key in place, the
// order of first appearance stays; later tracks of the same list add to it.
TEST(Reader3DS, DuplicateKeyFramesMerge) {
  Raw Node;
  // The first track leaves frames 10 and 0, with 10 holding (3, 4, 5) from its second appearance.
  // The second track appends 20 and overwrites 0, so the list ends as 10, 0, 20 and is not sorted.
  // Y and Z are exchanged as well, hence (3, 5, 4) for frame 10.
  Node.Add(Chunk(0xB010, Raw().Str("A").U16(0).U16(0).U16(0xFFFF)))
      .Add(Chunk(0xB020, Track({{10, {1, 1, 1}}, {0, {2, 2, 2}}, {10, {3, 4, 5}}})))
      .Add(Chunk(0xB020, Track({{20, {6, 6, 6}}, {0, {7, 8, 9}}})))
      .Add(Chunk(0xB021, Track({{0, {0.5f, 1, 0, 0}}, {5, {0.25f, 1, 0, 0}}, {5, {0.75f, 0, 0, 1}}})));
  std::vector<uint8_t> Data =
      MainChunk(Raw().Add(TriangleObject("A")).Add(Chunk(0xB000, Chunk(0xB002, Node))));
  T3DModel M;
  ASSERT_TRUE(Read(Data, M));
  const T3DObject &O = M.Objects[0];
  ASSERT_EQ(O.PosKeyCount, 3);
  ASSERT_EQ(O.PosKeys.size(), 3u);
  EXPECT_EQ(O.PosKeys[0].Frame, 10);
  EXPECT_FLOAT_EQ(O.PosKeys[0].X, 3);
  EXPECT_FLOAT_EQ(O.PosKeys[0].Y, 5);
  EXPECT_FLOAT_EQ(O.PosKeys[0].Z, 4);
  EXPECT_EQ(O.PosKeys[1].Frame, 0);
  EXPECT_FLOAT_EQ(O.PosKeys[1].X, 7);
  EXPECT_EQ(O.PosKeys[2].Frame, 20);
  ASSERT_EQ(O.RotKeyCount, 2);
  EXPECT_EQ(O.RotKeys[1].Frame, 5);
  // Frame 5 keeps its later key, 0.75 about the file's z axis, which is y in the program. The
  // absolute rotation must come from the merged keys: the overwritten 0.25 turn may leave no trace
  // in it.
  D3DXQUATERNION R0 = AxisAngle(1, 0, 0, 0.5f), R1 = AxisAngle(0, 1, 0, 0.75f), Acc;
  ExpectQuat(O.RotKeys[1].Relative, R1);
  D3DXQuaternionMultiply(&Acc, &R1, &R0);
  ExpectQuat(O.RotKeys[1].Absolute, Acc);
}

// Many keys in one track are merged through a lookup (a track of 65535
// distinct frames reads); one more key than 65535 in a list fails.
TEST(Reader3DS, KeyListLimit) {
  std::vector<std::pair<uint16_t, std::vector<float>>> Keys;
  // Frames 0 to 65534 leave 65535 as the one 16-bit frame not yet used, which the next file needs.
  // Each X repeats its frame, so a key in the wrong place would show.
  for (uint32_t f = 0; f < 65535; ++f)
    Keys.push_back({uint16_t(f), {float(f), 0, 0}});
  Raw Full = Chunk(0xB020, Track(Keys));
  Raw Header = Chunk(0xB010, Raw().Str("A").U16(0).U16(0).U16(0xFFFF));
  std::vector<uint8_t> Ok = MainChunk(
      Raw().Add(TriangleObject("A")).Add(Chunk(0xB000, Chunk(0xB002, Raw().Add(Header).Add(Full)))));
  T3DModel M;
  ASSERT_TRUE(Read(Ok, M));
  EXPECT_EQ(M.Objects[0].PosKeyCount, 65535);
  EXPECT_FLOAT_EQ(M.Objects[0].PosKeys[65534].X, 65534.0f);
  // Frame 65535 is new: the list would hold 65536 keys.
  std::vector<uint8_t> Over =
      MainChunk(Raw()
                    .Add(TriangleObject("A"))
                    .Add(Chunk(0xB000, Chunk(0xB002, Raw().Add(Header).Add(Full).Add(
                                                         Chunk(0xB020, Track({{65535, {1, 1, 1}}})))))));
  // Each file gets its own record, as a read into M would add to the objects already there.
  T3DModel N;
  EXPECT_FALSE(Read(Over, N));
  // A known frame is merged, not counted.
  std::vector<uint8_t> Merge =
      MainChunk(Raw()
                    .Add(TriangleObject("A"))
                    .Add(Chunk(0xB000, Chunk(0xB002, Raw().Add(Header).Add(Full).Add(
                                                         Chunk(0xB020, Track({{7, {1, 1, 1}}})))))));
  T3DModel K;
  EXPECT_TRUE(Read(Merge, K));
}

// A record that already holds objects (a second read into it) gets the new
// objects appended; nodes name objects of both reads and merge their keys.
TEST(Reader3DS, SecondReadIntoTheSameRecordAppends) {
  Raw Node;
  Node.Add(Chunk(0xB010, Raw().Str("A").U16(0).U16(0).U16(0xFFFF)))
      .Add(Chunk(0xB020, Track({{0, {1, 1, 1}}, {10, {2, 2, 2}}})));
  std::vector<uint8_t> First = MainChunk(Raw().Add(TriangleObject("A")).Add(Chunk(0xB000, Chunk(0xB002, Node))));
  Raw Nodes;
  // B's node comes before A's, and A exists only from the first read, so the search by name has to
  // cover old and new objects alike.
  Nodes.Add(Chunk(0xB002, Raw()
                              .Add(Chunk(0xB010, Raw().Str("B").U16(0).U16(0).U16(0)))
                              .Add(Chunk(0xB020, Track({{5, {3, 3, 3}}})))));
  Nodes.Add(Chunk(0xB002, Raw()
                              .Add(Chunk(0xB010, Raw().Str("A").U16(0).U16(0).U16(0xFFFF)))
                              .Add(Chunk(0xB020, Track({{10, {4, 4, 4}}})))));
  std::vector<uint8_t> Second = MainChunk(Raw().Add(TriangleObject("B")).Add(Chunk(0xB000, Nodes)));
  T3DModel M;
  ASSERT_TRUE(Read(First, M));
  ASSERT_TRUE(Read(Second, M));
  ASSERT_EQ(M.ObjectCount, 2);
  ASSERT_EQ(M.Objects.size(), 2u);
  EXPECT_EQ(std::string(M.Objects[1].Name), "B");
  ASSERT_EQ(M.Objects[1].PosKeys.size(), 1u);
  // B gets its own key list, while A's keys stay those of frames 0 and 10, with (4, 4, 4) now in
  // the second.
  EXPECT_FLOAT_EQ(M.Objects[1].PosKeys[0].X, 3);
  ASSERT_EQ(M.Objects[0].PosKeys.size(), 2u); // frame 10 merged
  EXPECT_FLOAT_EQ(M.Objects[0].PosKeys[1].X, 4);
}

TEST(Reader3DS, SegmentGivesTheAnimationRange) {
  // The keyframer stands alone, without objects: the read still succeeds, and the whole frame
  // numbers 5 and 100 become floats.
  std::vector<uint8_t> Data = MainChunk(Chunk(0xB000, Chunk(0xB008, Raw().U32(5).U32(100))));
  T3DModel M;
  ASSERT_TRUE(Read(Data, M));
  EXPECT_FLOAT_EQ(M.StartFrame, 5.0f);
  EXPECT_FLOAT_EQ(M.EndFrame, 100.0f);
  EXPECT_EQ(M.ObjectCount, 0);
}

// Puts Depth editor chunks around one object. Each level begins with a 0x3D3E filler, since the
// reader would otherwise pass R unread and never reach the depth under test. The object adds three
// levels and the main chunk one, so Depth 28 makes 32 and Depth 29 makes 33.
Raw Nested(int Depth) {
  Raw R = TriangleObject("DEEP");
  for (int i = 0; i < Depth; ++i)
    R = Chunk(0x3D3D, Raw().Add(Chunk(0x3D3E, Raw().U32(3))).Add(R));
  return R;
}

TEST(Reader3DS, Failures) {
  std::string Long254(254, 'N'), Long255(255, 'N');
  // Limits come in pairs, the last accepted value next to the first refused one: names of 254 and
  // 255 characters, 32 and 33 nested chunks. Cases that need a wrong or missing main header are
  // written as raw bytes, because MainChunk computes a correct length.
  struct Case {
    const char *What;
    std::vector<uint8_t> Data;
    bool Ok;
  } Cases[] = {
      {"empty data", {}, false},
      {"not a main chunk", Chunk(0x3D3D, Raw()).B, false},
      {"header cut short", Raw().U16(0x4D4D).U16(6).B, false},
      {"main chunk alone", MainChunk(Raw()), true},
      {"name of 254 characters", MainChunk(Chunk(0x4000, Raw().Str(Long254))), true},
      {"name of 255 characters", MainChunk(Chunk(0x4000, Raw().Str(Long255))), false},
      {"data ending inside a name", Raw().U16(0x4D4D).U32(20).U16(0x4000).U32(14).U8('A').U8('B').B, false},
      {"vertex count beyond its chunk",
       MainChunk(Chunk(0x4000, Raw().Str("A").Add(Chunk(0x4110, Raw().U16(2).F32(0).F32(0).F32(0))))), false},
      {"face list cut short",
       MainChunk(Chunk(0x4000, Raw().Str("A").Add(Chunk(0x4120, Raw().U16(1).U16(0))))), false},
      {"track cut short",
       MainChunk(
           Raw()
               .Add(TriangleObject("A"))
               .Add(Chunk(
                   0xB000,
                   Chunk(0xB002,
                         Raw()
                             .Add(Chunk(0xB010, Raw().Str("A").U16(0).U16(0).U16(0)))
                             .Add(Chunk(0xB020, Raw().U16(0).U32(0).U32(0).U32(2).U32(0).U16(0).F32(1))))))),
       false},
      {"node header cut short",
       MainChunk(Raw()
                     .Add(TriangleObject("A"))
                     .Add(Chunk(0xB000, Chunk(0xB002, Chunk(0xB010, Raw().Str("A").U16(0)))))),
       false},
      {"main chunk longer than the data", Raw().U16(0x4D4D).U32(1000).Add(TriangleObject("A")).B, false},
      // main, editors, object, triangle mesh, vertex list
      {"32 chunks nested", MainChunk(Nested(28)), true},
      {"33 chunks nested", MainChunk(Nested(29)), false},
      {"nesting through triangle meshes",
       MainChunk(Chunk(0x4000,
                       [] {
                         // An empty vertex list inside 40 mesh chunks, with the object and main
                         // chunks around them, is 43 levels deep. The depth limit must therefore
                         // hold for mesh chunks too, not only for editor chunks.
                         Raw R = Chunk(0x4110, Raw().U16(0));
                         for (int i = 0; i < 40; ++i)
                           R = Chunk(0x4100, R);
                         return Raw().Str("A").Add(R);
                       }())),
       false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.What);
    T3DModel M;
    EXPECT_EQ(Read(C.Data, M), C.Ok);
  }
}

// Truncating a written file at every offset, and overwriting every 4 bytes
// with hostile lengths, never crashes or hangs; reading only stops.
TEST(Reader3DS, TruncatedAndMutatedFilesAreSafe) {
  mesh3ds::Model M;
  M.EndFrame = 30;
  mesh3ds::Object A = mesh3ds::Box("A", 1, 1, 1), B = mesh3ds::Disc("B", 1, 6);
  B.ParentIndex = 0;
  B.PosKeys.push_back({15, V3(1, 1, 1)});
  M.Objects = {A, B};
  std::vector<uint8_t> Data = mesh3ds::Write(M);
  // The full length is left out. Each shorter cut, the empty one included, must be refused, since
  // the main chunk then claims more bytes than there are.
  for (size_t n = 0; n < Data.size(); ++n) {
    std::vector<uint8_t> Cut(Data.begin(), Data.begin() + long(n));
    T3DModel R;
    EXPECT_FALSE(Read(Cut, R)) << n;
  }
  // 5, 6 and 7 lie around the 6-byte header. The large values lie at the edges of signed and
  // unsigned 32-bit numbers, where adding a length to an offset can wrap, and 0xFFFF is the
  // highest 16-bit count.
  const uint32_t Values[] = {0, 1, 5, 6, 7, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF};
  int Accepted = 0;
  // The offset moves by one byte, so patches also straddle neighbouring fields. Writing at + 4 on
  // the left avoids an unsigned underflow for short data. A file of 1000 bytes would mean 997
  // offsets and 8973 reads.
  for (size_t at = 0; at + 4 <= Data.size(); ++at)
    for (uint32_t V : Values) {
      // A new copy for each value keeps the damage to a single patch of 4 bytes, written low byte
      // first as in the file.
      std::vector<uint8_t> Bad = Data;
      for (int i = 0; i < 4; ++i)
        Bad[at + size_t(i)] = uint8_t(V >> (8 * i));
      T3DModel R;
      Accepted += Read(Bad, R) ? 1 : 0;
      // Checked whether or not the read succeeded: objects left behind by a refused read must also
      // have a count that matches their vertices. A negative count would turn into a huge size_t
      // and fail.
      for (const T3DObject &O : R.Objects) {
        EXPECT_EQ(size_t(O.VertexCount), O.Vertices.size());
        EXPECT_LE(O.PosKeys.size(), 65535u);
      }
    }
  // Some patches have to be accepted; otherwise the checks above would have seen nothing but
  // refused files.
  EXPECT_GT(Accepted, 0);
}

} // namespace
