// Loaded mesh models. A TQVModel holds one TQVSingleObject per object of a
// 3DS mesh file, arranged in a parent/child tree of TObjectTree nodes; each
// object has its own managed vertex and index buffer in object space, its
// node transform (position, rotation, scale) and keyframes. The model
// matrix places the whole model. Models draw every object with whatever
// texture, material and lights the caller has set, test the mouse ray
// against their triangles, and pose their objects at a keyframe position.
#pragma once
#include "engine/u_helperfunctions.h"
#include "models/u_qv3dsloader.h"
#include "platform/d3d/d3d8.h"
#include <cstdint>
#include <string>
#include <vector>

// The vertex of every model buffer: XYZ | NORMAL | DIFFUSE | TEX1, 36 bytes.
struct TModelVertex {
  D3DVECTOR Position;
  D3DVECTOR Normal;
  D3DCOLOR Diffuse;
  float Tu, Tv;
};
static_assert(sizeof(TModelVertex) == 36, "model vertices are 36 bytes");
constexpr DWORD ModelVertexFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1; // 0x152

class TQVSingleObject {
public:
  int32_t VertexCount = 0;
  std::vector<TModelVertex> Vertices; // object space
  int32_t IndexCount = 0;
  std::vector<uint16_t> Indices; // triangle list
  IDirect3DVertexBuffer8 *VertexBuffer = nullptr;
  IDirect3DIndexBuffer8 *IndexBuffer = nullptr;
  D3DVECTOR Position;
  D3DVECTOR Scale;
  D3DXQUATERNION Rotation;
  D3DMATRIX WorldMatrix; // node transform x parents' node transforms x model matrix
  uint16_t PosKeyCount = 0;
  std::vector<TVectorKey> PosKeys;
  uint16_t RotKeyCount = 0;
  std::vector<TRotationKey> RotKeys;
  uint16_t ScaleKeyCount = 0;
  std::vector<TVectorKey> ScaleKeys;
  int32_t Index = -1;
  int32_t ParentIndex = -1;

  TQVSingleObject();
  ~TQVSingleObject();
  TQVSingleObject(const TQVSingleObject &) = delete;
  TQVSingleObject &operator=(const TQVSingleObject &) = delete;

  void ReleaseBuffers();
  void Draw();
};

struct TObjectTree {
  TQVSingleObject *Obj = nullptr; // nil for the root
  int32_t Index = -1;
  int32_t ChildCount = 0;
  std::vector<TObjectTree *> Children;
  TObjectTree *Parent = nullptr;
};

class TQVModel {
public:
  bool Loaded = false;
  int32_t ObjectCount = 0;
  std::vector<TQVSingleObject *> Objects; // owned
  TObjectTree *Root = nullptr;
  D3DMATRIX Matrix; // identity until SetMatrix
  float AnimStart = 0;
  float AnimEnd = 0;
  float Phase = 0;

  TQVModel();
  // Releases everything the model owns.
  ~TQVModel();
  TQVModel(const TQVModel &) = delete;
  TQVModel &operator=(const TQVModel &) = delete;

  // Reads one scrambled mesh file (Mode 1 unscrambles) and builds the model.
  // A missing or unreadable file gives E_FAIL.
  HRESULT LoadFromFile(const std::string &FileName, uint8_t Mode, int32_t Seed, bool SeedFromName);
  // Plain 3DS data. E_FAIL when the model is already loaded or the data
  // cannot be read; else the result of Build.
  HRESULT LoadFromStream(const std::vector<uint8_t> &Stream);
  HRESULT Build(const T3DModel &Model);
  // Model matrix := M, also the engine's world matrix; then UpdateHierarchy.
  void SetMatrix(const D3DMATRIX &M);
  void UpdateHierarchy();
  // Releases the model with everything it owns and frees it (the model
  // must have been created with new).
  void Destroy();

  void Draw(bool Blend);
  // True when the ray hits a front face of any triangle in the current pose.
  bool Pick(const TPickRay &Ray) const;
  // Poses every object at Frame, wrapped into the animation range.
  void SetFrame(float Frame);
  void EvaluateKeys(float Frame);

  // Nodes in the order they were made (each after its parent); the model
  // owns them. Walks over the tree use this list and never recurse.
  const std::vector<TObjectTree *> &TreeNodes() const { return Nodes; }

private:
  void Clear();
  void BuildHierarchy();
  bool BuildObjectMesh(TObjectTree *Node, const T3DObject &Source);
  HRESULT CreateBuffers();

  std::vector<TObjectTree *> Nodes;
};
