#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/frame_log.h"
#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>

namespace platform {

namespace {

// Direct3D puts pixel centres on whole coordinates, GL half a pixel further
// on. Geometry moves by half a pixel less a small amount towards the top
// left, so that a pixel centre that lies exactly on an edge is owned as by
// Direct3D's top-left rule (left and top edges in, right and bottom out).
constexpr float CentreShift = 0.5f - 1.0f / 64.0f;
// Given as the source factor, either value sets both blend factors at once. Draw handles them
// after BlendFactor, which has no case for them.
constexpr DWORD D3DBLEND_BOTHSRCALPHA_ = 12, D3DBLEND_BOTHINVSRCALPHA_ = 13;
constexpr DWORD D3DBLENDOP_MIN_ = 4, D3DBLENDOP_MAX_ = 5;
constexpr DWORD D3DTADDRESS_MIRRORONCE_ = 5;
// Sizes the per-unit arrays of the shadow. The constructor limits the driver's unit count to it,
// so an index below Units stays inside those arrays.
constexpr int MaxUnits = int(D3DMAXSTAGES);

using Mat = std::array<float, 16>; // column-major

Mat IdentityMat() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat FromD3D(const D3DMATRIX &M) {
  // A row-vector matrix read as column-major is its transpose: exactly the
  // column-vector matrix GL wants.
  Mat R;
  std::memcpy(R.data(), &M.m[0][0], sizeof(float) * 16);
  return R;
}

// Computes A * B for column vectors, so B acts on a vertex first. Element (row, column) sits at
// column * 4 + row. With A a translation and B a scale, a point is scaled and then moved.
Mat MulMat(const Mat &A, const Mat &B) {
  Mat R{};
  for (int C = 0; C < 4; ++C)
    for (int Row = 0; Row < 4; ++Row) {
      float S = 0;
      for (int K = 0; K < 4; ++K)
        S += A[K * 4 + Row] * B[C * 4 + K];
      R[C * 4 + Row] = S;
    }
  return R;
}

// Computes A * B for Direct3D's row vectors, where A acts first: MulD3D(World, View) takes a
// vertex to the world and then to the camera. MulMat reads its arguments the other way round.
D3DMATRIX MulD3D(const D3DMATRIX &A, const D3DMATRIX &B) {
  D3DMATRIX R;
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) {
      float S = 0;
      for (int K = 0; K < 4; ++K)
        S += A.m[I][K] * B.m[K][J];
      R.m[I][J] = S;
    }
  return R;
}

// Direct3D clip space (z 0..w) and viewport placement to GL clip space
// (z -w..w), with the pixel-centre shift for a viewport of W x H pixels.
Mat ClipCorrection(float W, float H) {
  // Elements 10 and 14 give z' = 2z - w, so depth 0 becomes -w and depth w stays w. Elements 12
  // and 13 add a multiple of w, which the perspective divide turns into a fixed shift: for W = 640
  // it is 0.0015137, and the viewport's scale of 320 makes that 0.484375 pixel.
  Mat C = IdentityMat();
  C[10] = 2.0f;
  C[12] = 2.0f * CentreShift / W;
  C[13] = -2.0f * CentreShift / H;
  C[14] = -1.0f;
  return C;
}

// Serves the depth test and the alpha test. D3DCMP_ALWAYS arrives through the default, and so does
// an unlisted value such as 0, which therefore lets everything pass instead of hiding it.
GLenum CmpFunc(DWORD F) {
  switch (F) {
  case D3DCMP_NEVER:
    return GL_NEVER;
  case D3DCMP_LESS:
    return GL_LESS;
  case D3DCMP_EQUAL:
    return GL_EQUAL;
  case D3DCMP_LESSEQUAL:
    return GL_LEQUAL;
  case D3DCMP_GREATER:
    return GL_GREATER;
  case D3DCMP_NOTEQUAL:
    return GL_NOTEQUAL;
  case D3DCMP_GREATEREQUAL:
    return GL_GEQUAL;
  default:
    return GL_ALWAYS;
  }
}

// Dest tells which side of the blend B is for, and matters in two cases: saturated source alpha
// and an unlisted value. The unlisted value gives ONE for the source and ZERO for the target,
// which under addition overwrites the target as if blending were off.
GLenum BlendFactor(DWORD B, bool Dest) {
  switch (B) {
  case D3DBLEND_ZERO:
    return GL_ZERO;
  case D3DBLEND_ONE:
    return GL_ONE;
  case D3DBLEND_SRCCOLOR:
    return GL_SRC_COLOR;
  case D3DBLEND_INVSRCCOLOR:
    return GL_ONE_MINUS_SRC_COLOR;
  case D3DBLEND_SRCALPHA:
    return GL_SRC_ALPHA;
  case D3DBLEND_INVSRCALPHA:
    return GL_ONE_MINUS_SRC_ALPHA;
  case D3DBLEND_DESTALPHA:
    return GL_DST_ALPHA;
  case D3DBLEND_INVDESTALPHA:
    return GL_ONE_MINUS_DST_ALPHA;
  case D3DBLEND_DESTCOLOR:
    return GL_DST_COLOR;
  case D3DBLEND_INVDESTCOLOR:
    return GL_ONE_MINUS_DST_COLOR;
  // min(As, 1 - Ad) with the target's alpha of 1 is 0 for the colour.
  case D3DBLEND_SRCALPHASAT:
    return Dest ? GL_ZERO : GL_SRC_ALPHA_SATURATE;
  default:
    return Dest ? GL_ZERO : GL_ONE;
  }
}

// The GL source and destination factors of a draw's blend states.
std::pair<GLenum, GLenum> BlendFactors(const DWORD *R) {
  const DWORD Sb = R[D3DRS_SRCBLEND], Db = R[D3DRS_DESTBLEND];
  if (Sb == D3DBLEND_BOTHSRCALPHA_) return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  if (Sb == D3DBLEND_BOTHINVSRCALPHA_) return {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA};
  return {BlendFactor(Sb, false), BlendFactor(Db, true)};
}

// Where the parts of a vertex of the given format lie, in bytes from its
// start (0: the format has no such part; positions come first).
struct VertexLayout {
  UINT Normal = 0, Diffuse = 0, Specular = 0, Tex = 0;
  explicit VertexLayout(DWORD Fvf) {
    const bool Rhw = (Fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    UINT Off = Rhw ? 16 : 12;
    if (Fvf & D3DFVF_NORMAL) {
      if (!Rhw) Normal = Off; // screen positions take no normal
      Off += 12;
    }
    if (Fvf & D3DFVF_PSIZE) Off += 4;
    if (Fvf & D3DFVF_DIFFUSE) {
      Diffuse = Off;
      Off += 4;
    }
    if (Fvf & D3DFVF_SPECULAR) {
      Specular = Off;
      Off += 4;
    }
    Tex = Off;
  }
};

GLenum PrimitiveMode(D3DPRIMITIVETYPE T) {
  switch (T) {
  case D3DPT_POINTLIST:
    return GL_POINTS;
  case D3DPT_LINELIST:
    return GL_LINES;
  case D3DPT_LINESTRIP:
    return GL_LINE_STRIP;
  case D3DPT_TRIANGLELIST:
    return GL_TRIANGLES;
  case D3DPT_TRIANGLESTRIP:
    return GL_TRIANGLE_STRIP;
  case D3DPT_TRIANGLEFAN:
    return GL_TRIANGLE_FAN;
  }
  // Reached for a value that is none of the enumerators. The switch has no default, so a compiler
  // can warn when an enumerator lacks a case.
  return GL_TRIANGLES;
}

// Mirror-once needs an extension. Without it the coordinate clamps to the edge, which gives the
// same picture from 0 upwards and differs where the mirrored half would show, from -1 to 0.
// Wrapping and unlisted values repeat.
GLint AddressMode(DWORD A, bool HaveMirrorClamp) {
  switch (A) {
  case D3DTADDRESS_MIRROR:
    return GL_MIRRORED_REPEAT;
  case D3DTADDRESS_CLAMP:
    return GL_CLAMP_TO_EDGE;
  case D3DTADDRESS_BORDER:
    return GL_CLAMP_TO_BORDER;
  case D3DTADDRESS_MIRRORONCE_:
    return HaveMirrorClamp ? GL_MIRROR_CLAMP_EXT : GL_CLAMP_TO_EDGE;
  default:
    return GL_REPEAT;
  }
}

// Unpacks 0xAARRGGBB into red, green, blue and alpha from 0 to 1: 0x80FF0000 gives 1, 0, 0 and 128
// / 255 = 0.502.
std::array<float, 4> ColorOf(D3DCOLOR C) {
  return {((C >> 16) & 0xFF) / 255.0f, ((C >> 8) & 0xFF) / 255.0f, (C & 0xFF) / 255.0f,
          ((C >> 24) & 0xFF) / 255.0f};
}

// Direct3D hands float states over as the bits of a DWORD, so the bits are copied and not
// converted: 0xBF000000 is -0.5. Infinity and NaN become 0; a NaN would also compare unequal to
// itself in a Shadow and be sent to GL again on each use.
float FloatBits(DWORD V) {
  float F;
  std::memcpy(&F, &V, sizeof F);
  return std::isfinite(F) ? F : 0.0f;
}

// One value of the GL state as last applied; unknown until first set.
template <typename T> struct Shadow {
  T V{};
  bool Known = false;
  // Returns true when the caller has to make the GL call. The new value is recorded before that
  // call happens, so a caller that gets true and does not make it leaves the shadow wrong.
  // Clearing Known makes the next Set return true even for an equal value.
  bool Set(const T &N) {
    if (Known && V == N) return false;
    V = N;
    Known = true;
    return true;
  }
};

// A texture unit's combiner setup.
struct Combiner {
  std::array<GLint, 16> V{}; // rgb op, alpha op, 3 rgb sources, 3 rgb operands, 3 alpha sources, 3 alpha
                             // operands, rgb scale x 1000, alpha scale x 1000
  bool operator==(const Combiner &O) const { return V == O.V; }
};

struct Sampler {
  std::array<GLint, 5> I{}; // min, mag, wrap s, wrap t, base level
  std::array<float, 5> F{}; // border colour, lod bias
  bool operator==(const Sampler &O) const { return I == O.I && F == O.F; }
};

enum CapIndex {
  CapDepth,
  CapAlphaTest,
  CapBlend,
  CapCull,
  CapLighting,
  CapNormalize,
  CapColorMaterial,
  CapColorSum,
  CapMultisample,
  CapLight0,
  CapCount = CapLight0 + 8
};
// The order must match CapIndex, since Cap uses the index directly. The lights are left out
// because their GL names are computed from GL_LIGHT0.
const GLenum CapEnum[CapLight0] = {GL_DEPTH_TEST, GL_ALPHA_TEST,     GL_BLEND,     GL_CULL_FACE,  GL_LIGHTING,
                                   GL_NORMALIZE,  GL_COLOR_MATERIAL, GL_COLOR_SUM, GL_MULTISAMPLE};

// The texture coordinate arrays come last, so ArrTex0 + U names the array of unit U and Array can
// subtract ArrTex0 to get the unit back.
enum ArrayIndex { ArrVertex, ArrNormal, ArrColor, ArrSecondary, ArrTex0, ArrCount = ArrTex0 + MaxUnits };

// Members with MaxUnits entries mirror state that GL keeps for each texture unit; the others are
// kept once for the context or, for Light, once per light. Nothing is known at the start, so the
// first draw sends the values it uses whatever GL's defaults are.
struct GlShadow {
  Shadow<bool> Cap[CapCount];
  Shadow<bool> Tex2D[MaxUnits], GenS[MaxUnits], GenT[MaxUnits], GenR[MaxUnits];
  Shadow<GLint> GenMode[MaxUnits];
  Shadow<bool> Array[ArrCount];
  Shadow<std::array<GLint, 4>> Viewport;
  Shadow<std::array<float, 2>> DepthRange;
  Shadow<GLenum> DepthFunc, BlendEq, CullFace, PolygonMode, ShadeModel, ColorMaterial, MatrixMode;
  Shadow<bool> DepthMask, LocalViewer;
  Shadow<std::pair<GLenum, float>> AlphaFunc;
  Shadow<std::pair<GLenum, GLenum>> BlendFunc;
  Shadow<std::array<bool, 4>> ColorMask;
  Shadow<Mat> Modelview, Projection, TexMatrix[MaxUnits];
  Shadow<std::array<float, 4>> GlobalAmbient, EnvColor[MaxUnits];
  // Four floats each for ambient, diffuse, specular and emissive, then the shininess: 4 * 4 + 1 =
  // 17.
  Shadow<std::array<float, 17>> Material;
  // 24 floats of light parameters, then the 16 of the view matrix they were set under. GL turns a
  // light's position and direction into camera space at the moment they are set, so a moved camera
  // has to count as a changed light.
  Shadow<std::array<float, 40>> Light[8];
  Shadow<Combiner> Env[MaxUnits];
  Shadow<GLuint> Bound[MaxUnits];
  Shadow<int> ActiveUnit, ClientUnit;
};

struct TextureInfo {
  D3DFORMAT Format = D3DFMT_A8R8G8B8;
  int Levels = 0;
  bool Opaque = false; // every texel's alpha is 1
  uint64_t Version = 0; // new whenever the pixels change
  // GL keeps filters, wrap modes and border colour in the texture object and not in the unit, so
  // their shadow belongs to the texture. Two stages that share one texture with different settings
  // share this one record as well.
  Shadow<Sampler> Applied;
};

} // namespace

// Framebuffer-object and later-GL entry points, resolved at run time, the
// offscreen target, the textures and the shadow of the GL state.
struct GlRenderer::Impl {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  void(APIENTRY *ClientActiveTexture)(GLenum) = nullptr;
  void(APIENTRY *MultiTexCoord4f)(GLenum, GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  PFNGLBLENDEQUATIONPROC BlendEquation = nullptr;
  PFNGLSECONDARYCOLORPOINTERPROC SecondaryColorPointer = nullptr;
  PFNGLPROVOKINGVERTEXPROC ProvokingVertex = nullptr;
  // The target drawn into (multisampled or not) and its resolved copy.
  GLuint Fbo = 0, Color = 0, Depth = 0;
  GLuint ResolveFbo = 0, ResolveColor = 0;
  UINT Samples = 0;
  bool Loaded = false;
  bool BgraArrays = false, MirrorClamp = false;
  int Units = 1; // fixed-function texture units used (at most 8)
  GLuint White = 0;
  std::map<uint32_t, TextureInfo> Textures;
  GlShadow Sh;
  uint64_t *Changes = nullptr;
  // Scratch arrays for converted positions and colours.
  std::vector<float> Positions;
  std::vector<uint32_t> Colors, Speculars;
  // Where the frame goes: the window's framebuffer when it can stand for
  // the target, else the target.
  bool WindowFits = false, BackBuffer = false, FrameOpen = false, Direct = false;
  // The screen-space triangles collected for one draw: the state they
  // share, their vertex size and the vertices as a list.
  DrawState BatchState;
  UINT BatchStride = 0, BatchVertices = 0;
  std::vector<uint8_t> BatchBytes;
  // A depth and stencil clear not yet done: llvmpipe pays for it per
  // frame, and a frame that never tests depth (a menu page) needs none.
  // It is done before the first draw that tests depth.
  GLbitfield PendingMask = 0;
  std::array<GLint, 4> PendingRect{};
  float PendingZ = 1.0f;
  GLint PendingStencil = 0;
  // A picture that fills the whole target and hides what lies under it (a
  // menu's background, stretched to the screen) comes again every frame,
  // and llvmpipe filters every one of its pixels anew: about as much work
  // as the rest of a menu frame. Once such a draw has come in two frames
  // running with the same states, textures and vertices, its pixels are
  // kept, and later frames copy them in its place.
  struct CoverCopy {
    GLuint Fbo = 0, Color = 0;
    UINT W = 0, H = 0;
    bool Kept = false;
    std::vector<uint8_t> Key, Seen, Next; // what was kept, seen last, and now
    std::array<uint32_t, MaxUnits> KeptTextures{}, SeenTextures{}, NextTextures{};
  } Cover;
  // The frame's clears and draws, kept until its present (Deferring), and
  // those of the frame presented before. LastInTarget: that frame's pixels
  // are still in the offscreen target. ToTarget: this frame goes there
  // too, so that the next can be drawn over it. Clip: the GL scissor
  // rectangle of a frame drawn in part (Clipping).
  FrameLog Log, LastLog;
  bool Deferring = false, LastInTarget = false, ToTarget = false, Clipping = false;
  std::array<GLint, 4> Clip{};
  uint64_t TextureStamp = 0;

  void StartClip(const PixelBox &B, UINT H) {
    Clip = {B.X0, GLint(H) - B.Y1, B.X1 - B.X0, B.Y1 - B.Y0};
    Clipping = true;
    glEnable(GL_SCISSOR_TEST);
    glScissor(Clip[0], Clip[1], Clip[2], Clip[3]);
  }
  void EndClip() {
    if (!Clipping) return;
    Clipping = false;
    glDisable(GL_SCISSOR_TEST);
  }
  uint64_t TextureVersion(uint32_t Handle) const {
    auto It = Textures.find(Handle);
    return It == Textures.end() ? 0 : It->second.Version;
  }

  template <typename T> void Load(T &F, const char *Name) {
    F = reinterpret_cast<T>(SDL_GL_GetProcAddress(Name));
  }
  bool LoadAll() {
    Load(GenFramebuffers, "glGenFramebuffers");
    Load(DeleteFramebuffers, "glDeleteFramebuffers");
    Load(BindFramebuffer, "glBindFramebuffer");
    Load(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    Load(GenRenderbuffers, "glGenRenderbuffers");
    Load(DeleteRenderbuffers, "glDeleteRenderbuffers");
    Load(BindRenderbuffer, "glBindRenderbuffer");
    Load(RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    Load(BlitFramebuffer, "glBlitFramebuffer");
    Load(CheckFramebufferStatus, "glCheckFramebufferStatus");
    Load(ActiveTexture, "glActiveTexture");
    Load(ClientActiveTexture, "glClientActiveTexture");
    Load(MultiTexCoord4f, "glMultiTexCoord4f");
    Load(BlendEquation, "glBlendEquation");
    Load(SecondaryColorPointer, "glSecondaryColorPointer");
    if (SDL_GL_ExtensionSupported("GL_ARB_provoking_vertex") ||
        SDL_GL_ExtensionSupported("GL_EXT_provoking_vertex")) {
      Load(ProvokingVertex, "glProvokingVertex");
      if (!ProvokingVertex) Load(ProvokingVertex, "glProvokingVertexEXT");
    }
    Loaded = GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferRenderbuffer &&
             GenRenderbuffers && DeleteRenderbuffers && BindRenderbuffer && RenderbufferStorageMultisample &&
             BlitFramebuffer && CheckFramebufferStatus && ActiveTexture && ClientActiveTexture &&
             MultiTexCoord4f && BlendEquation && SecondaryColorPointer;
    return Loaded;
  }
  void Free() {
    if (!Loaded) return;
    if (Fbo) DeleteFramebuffers(1, &Fbo);
    if (ResolveFbo) DeleteFramebuffers(1, &ResolveFbo);
    GLuint Rb[3] = {Color, Depth, ResolveColor};
    for (GLuint R : Rb)
      if (R) DeleteRenderbuffers(1, &R);
    Fbo = Color = Depth = ResolveFbo = ResolveColor = 0;
    ForgetCover();
  }
  void ForgetCover() {
    DeleteCoverObjects();
    Cover = CoverCopy();
  }
  void DeleteCoverObjects() {
    if (Cover.Fbo) DeleteFramebuffers(1, &Cover.Fbo);
    if (Cover.Color) DeleteRenderbuffers(1, &Cover.Color);
    Cover.Fbo = Cover.Color = 0;
  }
  // Copies the whole target into the kept picture (Keep) or the kept
  // picture into the target; false when no picture can be kept.
  bool CopyCover(UINT W, UINT H, bool Keep) {
    const GLuint Target = Direct ? 0 : Fbo;
    if (Keep && (!Cover.Fbo || Cover.W != W || Cover.H != H)) {
      DeleteCoverObjects();
      GenFramebuffers(1, &Cover.Fbo);
      BindFramebuffer(GL_FRAMEBUFFER, Cover.Fbo);
      GenRenderbuffers(1, &Cover.Color);
      BindRenderbuffer(GL_RENDERBUFFER, Cover.Color);
      RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, GLsizei(W), GLsizei(H));
      FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Cover.Color);
      const bool Complete = CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      BindFramebuffer(GL_FRAMEBUFFER, Target);
      if (!Complete) {
        ForgetCover();
        return false;
      }
      Cover.W = W;
      Cover.H = H;
    }
    if (!Cover.Fbo) return false;
    BindFramebuffer(GL_READ_FRAMEBUFFER, Keep ? Target : Cover.Fbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, Keep ? Cover.Fbo : Target);
    BlitFramebuffer(0, 0, GLint(W), GLint(H), 0, 0, GLint(W), GLint(H), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindFramebuffer(GL_FRAMEBUFFER, Target);
    return true;
  }
  // A texture whose pixels change or go takes the kept picture with it.
  void TextureChanged(uint32_t Handle) {
    for (const auto *List : {&Cover.KeptTextures, &Cover.SeenTextures})
      for (uint32_t T : *List)
        if (T && T == Handle) {
          Cover.Kept = false;
          Cover.Key.clear();
          Cover.Seen.clear();
          Cover.KeptTextures.fill(0);
          Cover.SeenTextures.fill(0);
          return;
        }
  }
  // The framebuffer whose pixels are the finished frame.
  GLuint Resolved(UINT W, UINT H) {
    if (!Samples) return Fbo;
    BindFramebuffer(GL_READ_FRAMEBUFFER, Fbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, ResolveFbo);
    BlitFramebuffer(0, 0, GLint(W), GLint(H), 0, 0, GLint(W), GLint(H), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return ResolveFbo;
  }

  // Clears Mask (of GL_*_BUFFER_BIT) in the rectangle R (x, y from the
  // bottom left, w, h); the clear ignores the write masks of drawing.
  void ClearNow(GLbitfield Mask, const std::array<GLint, 4> &R, float Z, GLint Stencil) {
    std::array<GLint, 4> In = R;
    if (Clipping) {
      const GLint X0 = std::max(R[0], Clip[0]), Y0 = std::max(R[1], Clip[1]);
      const GLint X1 = std::min(R[0] + R[2], Clip[0] + Clip[2]), Y1 = std::min(R[1] + R[3], Clip[1] + Clip[3]);
      if (X1 <= X0 || Y1 <= Y0) return;
      In = {X0, Y0, X1 - X0, Y1 - Y0};
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(In[0], In[1], In[2], In[3]);
    if (Mask & GL_COLOR_BUFFER_BIT) {
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      Sh.ColorMask.Known = false;
    }
    if (Mask & GL_DEPTH_BUFFER_BIT) {
      glClearDepth(Z);
      glDepthMask(GL_TRUE);
      Sh.DepthMask.Known = false;
    }
    if (Mask & GL_STENCIL_BUFFER_BIT) {
      glClearStencil(Stencil);
      glStencilMask(0xFFFFFFFFu);
    }
    glClear(Mask);
    if (Clipping)
      glScissor(Clip[0], Clip[1], Clip[2], Clip[3]);
    else
      glDisable(GL_SCISSOR_TEST);
  }
  void ClearPending() {
    if (!PendingMask) return;
    const GLbitfield M = PendingMask;
    PendingMask = 0;
    ClearNow(M, PendingRect, PendingZ, PendingStencil);
  }

  // Whether every texel of a texture has the alpha 1; a stage without a
  // texture samples white.
  bool TextureOpaque(uint32_t Handle) const {
    auto It = Textures.find(Handle);
    return !Handle || It == Textures.end() || It->second.Levels == 0 || It->second.Opaque;
  }

  // Whether every fragment of an unlit draw has the alpha 1: the first
  // stage alone takes its alpha from an opaque texture, from vertex colours
  // of alpha 255 or from a texture factor of alpha 255, or multiplies two
  // of them.
  bool SourceAlphaIsOne(const DrawState &S, const uint8_t *Diffuse, UINT Stride, UINT Count, bool Unlit) const {
    if (!Unlit || Units < 1) return false;
    const DWORD *St0 = S.StageState[0];
    const DWORD ColorOp = St0[D3DTSS_COLOROP];
    if (ColorOp == D3DTOP_DISABLE || ColorOp == 0) return false; // alpha of the vertex without a stage
    if (Units > 1 && S.StageState[1][D3DTSS_COLOROP] != D3DTOP_DISABLE && S.StageState[1][D3DTSS_COLOROP] != 0)
      return false;
    auto ArgIsOne = [&](DWORD Arg) {
      switch (Arg) {
      case D3DTA_TEXTURE:
        return TextureOpaque(S.Texture[0]);
      case D3DTA_DIFFUSE:
        if (Diffuse)
          for (UINT I = 0; I < Count; ++I)
            if (Diffuse[size_t(I) * Stride + 3] != 0xFF) return false;
        return true;
      case D3DTA_TFACTOR:
        return (S.RenderState[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF;
      default:
        return false;
      }
    };
    switch (St0[D3DTSS_ALPHAOP]) {
    case D3DTOP_SELECTARG1:
      return ArgIsOne(St0[D3DTSS_ALPHAARG1]);
    case D3DTOP_SELECTARG2:
      return ArgIsOne(St0[D3DTSS_ALPHAARG2]);
    case D3DTOP_MODULATE:
      return ArgIsOne(St0[D3DTSS_ALPHAARG1]) && ArgIsOne(St0[D3DTSS_ALPHAARG2]);
    default:
      return false;
    }
  }

  // Whether a draw's blending mixes its pixels with the target's. Mixing
  // by a source alpha that is 1 everywhere (an opaque picture drawn in
  // full) leaves the source as it is: llvmpipe is spared the read and the
  // mix of every pixel.
  bool MixesWithTarget(const DrawState &S, const uint8_t *Diffuse, UINT Stride, UINT Count, bool Unlit) const {
    const DWORD *R = S.RenderState;
    if (!R[D3DRS_ALPHABLENDENABLE]) return false;
    return !(BlendFactors(R) == std::make_pair(GLenum(GL_SRC_ALPHA), GLenum(GL_ONE_MINUS_SRC_ALPHA)) &&
             (R[D3DRS_BLENDOP] == D3DBLENDOP_ADD || R[D3DRS_BLENDOP] == 0) &&
             SourceAlphaIsOne(S, Diffuse, Stride, Count, Unlit));
  }

  // Whether a one-stage unlit draw comes out as its vertex colours alone
  // whatever its texture holds: the texture times vertex colours that are
  // all black, and an alpha that is the vertex alpha (the texture's alpha
  // times it, the texture opaque). A veil darkening the screen is drawn
  // so; llvmpipe then samples no texture for its pixels.
  bool TextureUnseen(const DrawState &S, const uint8_t *Diffuse, UINT Stride, UINT Count, bool Unlit) const {
    if (!Unlit || !Diffuse || StageCount(S) != 1) return false;
    const DWORD *St = S.StageState[0];
    auto TextureTimesDiffuse = [](DWORD Op, DWORD A1, DWORD A2) {
      return Op == D3DTOP_MODULATE && ((A1 == D3DTA_TEXTURE && A2 == D3DTA_DIFFUSE) ||
                                       (A1 == D3DTA_DIFFUSE && A2 == D3DTA_TEXTURE));
    };
    if (!TextureTimesDiffuse(St[D3DTSS_COLOROP], St[D3DTSS_COLORARG1], St[D3DTSS_COLORARG2])) return false;
    for (UINT I = 0; I < Count; ++I) {
      uint32_t C;
      std::memcpy(&C, Diffuse + size_t(I) * Stride, 4);
      if (C & 0x00FFFFFFu) return false;
    }
    const DWORD Op = St[D3DTSS_ALPHAOP];
    if ((Op == D3DTOP_SELECTARG1 && St[D3DTSS_ALPHAARG1] == D3DTA_DIFFUSE) ||
        (Op == D3DTOP_SELECTARG2 && St[D3DTSS_ALPHAARG2] == D3DTA_DIFFUSE))
      return true;
    return TextureTimesDiffuse(Op, St[D3DTSS_ALPHAARG1], St[D3DTSS_ALPHAARG2]) && TextureOpaque(S.Texture[0]);
  }

  // The texture stages a draw uses: the cascade ends at the first stage
  // whose colour operation is DISABLE.
  int StageCount(const DrawState &S) const {
    int Stages = 0;
    while (Stages < Units && S.StageState[Stages][D3DTSS_COLOROP] != D3DTOP_DISABLE &&
           S.StageState[Stages][D3DTSS_COLOROP] != 0)
      ++Stages;
    return Stages;
  }

  // Whether a collected screen-space draw (a triangle list) sets every
  // pixel of a W x H target to a value of its own: two triangles that make
  // one rectangle over the whole viewport, the viewport the whole target,
  // no depth or alpha test, every colour written and nothing mixed
  // with what is there.
  bool FillsTarget(const DrawState &S, const uint8_t *V, UINT Stride, UINT Count, UINT W, UINT H) const {
    const DWORD *R = S.RenderState;
    const D3DVIEWPORT8 &Vp = S.Viewport;
    if (Count != 6 || Samples || (S.FVF & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW) return false;
    if (Vp.X != 0 || Vp.Y != 0 || Vp.Width != W || Vp.Height != H) return false;
    if (R[D3DRS_ZENABLE] != D3DZB_FALSE || R[D3DRS_ALPHATESTENABLE] ||
        (R[D3DRS_COLORWRITEENABLE] & 7) != 7)
      return false;
    const VertexLayout L(S.FVF);
    if (MixesWithTarget(S, L.Diffuse ? V + L.Diffuse : nullptr, Stride, Count, true)) return false;
    float P[6][4];
    for (UINT I = 0; I < 6; ++I) {
      std::memcpy(P[I], V + size_t(I) * Stride, sizeof P[I]);
      for (float C : P[I])
        if (!std::isfinite(C)) return false;
      // Outside the depth range the rectangle would be cut away.
      if (P[I][2] < 0 || P[I][2] > 1 || P[I][3] <= 0) return false;
    }
    float X0 = P[0][0], X1 = X0, Y0 = P[0][1], Y1 = Y0;
    for (const auto &Q : P) {
      X0 = std::min(X0, Q[0]), X1 = std::max(X1, Q[0]);
      Y0 = std::min(Y0, Q[1]), Y1 = std::max(Y1, Q[1]);
    }
    // Pixel centres lie on whole coordinates; left and top edges take the
    // centres on them.
    if (X0 > 0 || Y0 > 0 || X1 < float(W) - 0.5f || Y1 < float(H) - 0.5f) return false;
    // Each triangle has three of the four corners; the two corners they
    // leave out face each other, so that they share the diagonal.
    int Missing[2];
    for (int T = 0; T < 2; ++T) {
      int Corners = 0;
      for (int I = 0; I < 3; ++I) {
        const auto &Q = P[T * 3 + I];
        if ((Q[0] != X0 && Q[0] != X1) || (Q[1] != Y0 && Q[1] != Y1)) return false;
        Corners |= 1 << ((Q[0] == X1 ? 1 : 0) | (Q[1] == Y1 ? 2 : 0));
      }
      if (Corners == 0x7 || Corners == 0xB || Corners == 0xD || Corners == 0xE)
        Missing[T] = Corners == 0xE ? 0 : Corners == 0xD ? 1 : Corners == 0xB ? 2 : 3;
      else
        return false;
    }
    return (Missing[0] ^ Missing[1]) == 3;
  }

  // What decides the pixels of a draw that fills the target: its render
  // states, the stages it uses with their textures, its format, viewport
  // and vertices, and where the frame goes. Transforms, lights and the
  // material do not touch screen positions drawn unlit.
  void CoverKeyOf(const DrawState &S, const uint8_t *V, UINT Stride, UINT Count) {
    std::vector<uint8_t> &K = Cover.Next;
    K.clear();
    auto Put = [&K](const void *Data, size_t Size) {
      const auto *B = static_cast<const uint8_t *>(Data);
      K.insert(K.end(), B, B + Size);
    };
    Put(S.RenderState, sizeof S.RenderState);
    const int Stages = StageCount(S);
    Cover.NextTextures.fill(0);
    for (int U = 0; U < std::min(Stages + 1, MaxUnits); ++U) {
      Put(S.StageState[U], sizeof S.StageState[U]);
      if (U == Stages) break;
      Put(&S.Texture[U], sizeof S.Texture[U]);
      Put(&S.TextureFormat[U], sizeof S.TextureFormat[U]);
      Cover.NextTextures[size_t(U)] = S.Texture[U];
    }
    Put(&S.FVF, sizeof S.FVF);
    Put(&S.Viewport, sizeof S.Viewport);
    Put(&Stride, sizeof Stride);
    Put(&Direct, sizeof Direct);
    Put(V, size_t(Stride) * Count);
  }

  // ---- the state setters: each touches GL only when the value changes
  bool Changed(bool C) {
    // Counts the change and hands C back, so a setter can test and count in one expression.
    if (C && Changes) ++*Changes;
    return C;
  }
  void Cap(int I, bool On) {
    if (!Changed(Sh.Cap[I].Set(On))) return;
    // A light's name follows from its distance to CapLight0: CapLight0 + 2 becomes GL_LIGHT2.
    GLenum E = I >= CapLight0 ? GLenum(GL_LIGHT0 + (I - CapLight0)) : CapEnum[I];
    On ? glEnable(E) : glDisable(E);
  }
  void Unit(int U) {
    if (Changed(Sh.ActiveUnit.Set(U))) ActiveTexture(GLenum(GL_TEXTURE0 + U));
  }
  void ClientUnit(int U) {
    if (Changed(Sh.ClientUnit.Set(U))) ClientActiveTexture(GLenum(GL_TEXTURE0 + U));
  }
  // S is the shadow array of one capability, indexed by unit. The active unit is switched only
  // once a change is certain, which saves a glActiveTexture call on the common path.
  void UnitCap(Shadow<bool> *S, int U, GLenum E, bool On) {
    if (!Changed(S[U].Set(On))) return;
    Unit(U);
    On ? glEnable(E) : glDisable(E);
  }
  void Array(int I, bool On) {
    if (!Changed(Sh.Array[I].Set(On))) return;
    GLenum E = GL_TEXTURE_COORD_ARRAY;
    switch (I) {
    case ArrVertex:
      E = GL_VERTEX_ARRAY;
      break;
    case ArrNormal:
      E = GL_NORMAL_ARRAY;
      break;
    case ArrColor:
      E = GL_COLOR_ARRAY;
      break;
    case ArrSecondary:
      E = GL_SECONDARY_COLOR_ARRAY;
      break;
    default:
      // Among these arrays, texture coordinates alone depend on the client unit, which GL keeps
      // apart from the active unit used for textures and matrices.
      ClientUnit(I - ArrTex0);
      break;
    }
    On ? glEnableClientState(E) : glDisableClientState(E);
  }
  void MatrixMode(GLenum M) {
    if (Changed(Sh.MatrixMode.Set(M))) glMatrixMode(M);
  }
  // The mode is chosen here and not assumed, because Modelview, Projection and TexMatrix each
  // leave their own mode in force and glLoadMatrixf writes to whichever is current.
  void Modelview(const Mat &M) {
    if (!Changed(Sh.Modelview.Set(M))) return;
    MatrixMode(GL_MODELVIEW);
    glLoadMatrixf(M.data());
  }
  void Projection(const Mat &M) {
    if (!Changed(Sh.Projection.Set(M))) return;
    MatrixMode(GL_PROJECTION);
    glLoadMatrixf(M.data());
  }
  void TexMatrix(int U, const Mat &M) {
    if (!Changed(Sh.TexMatrix[U].Set(M))) return;
    Unit(U);
    MatrixMode(GL_TEXTURE);
    glLoadMatrixf(M.data());
  }
  // When the texture was already bound, the active unit is left as it was and may be another one.
  // Code that goes on to call GL for unit U must therefore call Unit(U) itself, as ApplySampler
  // does.
  void Bind(int U, GLuint T) {
    if (!Changed(Sh.Bound[U].Set(T))) return;
    Unit(U);
    glBindTexture(GL_TEXTURE_2D, T);
  }
  void Viewport(const std::array<GLint, 4> &V) {
    if (Changed(Sh.Viewport.Set(V))) glViewport(V[0], V[1], V[2], V[3]);
  }
  void DepthRange(const std::array<float, 2> &D) {
    if (Changed(Sh.DepthRange.Set(D))) glDepthRange(D[0], D[1]);
  }
  // The texture an enabled stage without a texture samples: one white texel.
  void MakeWhiteTexture() {
    glGenTextures(1, &White);
    glBindTexture(GL_TEXTURE_2D, White);
    const uint32_t Px = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &Px);
    // The level limit and the plain filters make this single level a complete texture. GL's
    // default minifying filter expects mipmaps, and with an incomplete texture the unit would act
    // as if texturing were off.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  // T must already be bound to unit U, because glTexParameter writes to the texture bound there;
  // Draw calls Bind just before. St is the stage's array of texture stage states.
  void ApplySampler(int U, TextureInfo &T, const DWORD *St) {
    Sampler S;
    DWORD Min = St[D3DTSS_MINFILTER], Mag = St[D3DTSS_MAGFILTER], Mip = St[D3DTSS_MIPFILTER];
    bool MinLinear = Min >= D3DTEXF_LINEAR, MagLinear = Mag >= D3DTEXF_LINEAR;
    // Filters from LINEAR upwards, anisotropic included, count as linear. A filter that reads
    // mipmaps is used only when the stage asks for one and the texture has more than one level.
    if (Mip == D3DTEXF_NONE || T.Levels <= 1)
      S.I[0] = MinLinear ? GL_LINEAR : GL_NEAREST;
    else if (Mip == D3DTEXF_POINT)
      S.I[0] = MinLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else
      S.I[0] = MinLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    S.I[1] = MagLinear ? GL_LINEAR : GL_NEAREST;
    S.I[2] = AddressMode(St[D3DTSS_ADDRESSU], MirrorClamp);
    S.I[3] = AddressMode(St[D3DTSS_ADDRESSV], MirrorClamp);
    // The largest level to use is limited to one that exists: a state of 3 on a texture with 2
    // levels gives 1. A base level beyond the last level would leave the texture incomplete.
    S.I[4] = T.Levels > 0 ? GLint(std::min<DWORD>(St[D3DTSS_MAXMIPLEVEL], DWORD(T.Levels - 1))) : 0;
    std::array<float, 4> B = ColorOf(St[D3DTSS_BORDERCOLOR]);
    std::copy(B.begin(), B.end(), S.F.begin());
    S.F[4] = FloatBits(St[D3DTSS_MIPMAPLODBIAS]);
    // The old values are copied out before Set overwrites them, so the lines below can send just
    // the parameters that differ. After an upload Known is false and the whole set is sent.
    Sampler Old = T.Applied.V;
    bool Known = T.Applied.Known;
    if (!Changed(T.Applied.Set(S))) return;
    Unit(U);
    static const GLenum Names[5] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                    GL_TEXTURE_WRAP_T, GL_TEXTURE_BASE_LEVEL};
    for (int I = 0; I < 5; ++I)
      if (!Known || Old.I[I] != S.I[I]) glTexParameteri(GL_TEXTURE_2D, Names[I], S.I[I]);
    if (!Known || !std::equal(B.begin(), B.end(), Old.F.begin()))
      glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, B.data());
    if (!Known || Old.F[4] != S.F[4]) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, S.F[4]);
  }
};

namespace {

// Translates one stage argument into a GL source and the operand that says which part of it is
// read. An argument with D3DTA_COMPLEMENT reads 1 - x, so 0.25 enters the operation as 0.75.
void MapArg(DWORD Arg, bool Alpha, GLint &Src, GLint &Op) {
  switch (Arg & D3DTA_SELECTMASK) {
  case D3DTA_DIFFUSE:
    Src = GL_PRIMARY_COLOR;
    break;
  case D3DTA_TEXTURE:
    Src = GL_TEXTURE;
    break;
  case D3DTA_TFACTOR:
    Src = GL_CONSTANT;
    break;
  default:
    Src = GL_PREVIOUS;
    break; // current; temp and specular are not selectable here
  }
  bool Complement = (Arg & D3DTA_COMPLEMENT) != 0;
  // GL accepts nothing but alpha operands in the alpha half of a combiner, so Alpha forces them.
  // In the colour half, alpha replication uses the same operand to spread one alpha over red,
  // green and blue.
  bool FromAlpha = Alpha || (Arg & D3DTA_ALPHAREPLICATE) != 0;
  Op = FromAlpha ? (Complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA)
                 : (Complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR);
}

// One half (colour or alpha) of a stage: the GL combine function, its
// three sources and operands and the scale.
void MapOp(DWORD Op, DWORD A1, DWORD A2, bool Alpha, GLint &Func, GLint *Src, GLint *Opr, GLint &Scale) {
  // The scale and all three sources are filled before the operation is looked at, even if it reads
  // fewer. ApplyCombiner sends every slot, so each needs a valid value, and fixed fillers keep
  // equal setups equal when compared. The scale is in thousandths: MODULATE2X stores 2000, and 0.5
  // * 0.6 comes out as 0.6.
  Scale = 1000;
  MapArg(A1, Alpha, Src[0], Opr[0]);
  MapArg(A2, Alpha, Src[1], Opr[1]);
  Src[2] = GL_PREVIOUS;
  Opr[2] = GL_SRC_ALPHA;
  switch (Op) {
  case D3DTOP_SELECTARG1:
    Func = GL_REPLACE;
    break;
  case D3DTOP_SELECTARG2:
    Func = GL_REPLACE;
    // GL_REPLACE reads source 0, so the second argument is moved there.
    Src[0] = Src[1];
    Opr[0] = Opr[1];
    break;
  case D3DTOP_MODULATE:
    Func = GL_MODULATE;
    break;
  case D3DTOP_MODULATE2X:
    Func = GL_MODULATE;
    Scale = 2000;
    break;
  case D3DTOP_MODULATE4X:
    Func = GL_MODULATE;
    Scale = 4000;
    break;
  case D3DTOP_ADD:
  case D3DTOP_ADDSMOOTH:
    Func = GL_ADD;
    break;
  case D3DTOP_ADDSIGNED:
    Func = GL_ADD_SIGNED;
    break;
  case D3DTOP_ADDSIGNED2X:
    Func = GL_ADD_SIGNED;
    Scale = 2000;
    break;
  case D3DTOP_SUBTRACT:
    Func = GL_SUBTRACT;
    break;
  case D3DTOP_BLENDDIFFUSEALPHA:
  case D3DTOP_BLENDTEXTUREALPHA:
  case D3DTOP_BLENDFACTORALPHA:
  case D3DTOP_BLENDCURRENTALPHA:
    // GL computes source 0 * a + source 1 * (1 - a), with a taken from source 2 through the alpha
    // operand set above. For a = 0.25 and arguments 0.8 and 0.4 the result is 0.2 + 0.3 = 0.5.
    Func = GL_INTERPOLATE;
    Src[2] = Op == D3DTOP_BLENDDIFFUSEALPHA   ? GL_PRIMARY_COLOR
             : Op == D3DTOP_BLENDTEXTUREALPHA ? GL_TEXTURE
             : Op == D3DTOP_BLENDFACTORALPHA  ? GL_CONSTANT
                                              : GL_PREVIOUS;
    break;
  default: // an alpha half that is switched off passes the current alpha on
    Func = GL_REPLACE;
    Src[0] = GL_PREVIOUS;
    Opr[0] = Alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    break;
  }
}

// Slots 2 to 4 and 5 to 7 take the colour half's sources and operands, 8 to 10 and 11 to 13 those
// of the alpha half, and 14 and 15 the two scales. ApplyCombiner reads the same layout, so both
// must change together.
Combiner StageCombiner(const DWORD *St) {
  Combiner C;
  GLint *V = C.V.data();
  MapOp(St[D3DTSS_COLOROP], St[D3DTSS_COLORARG1], St[D3DTSS_COLORARG2], false, V[0], V + 2, V + 5, V[14]);
  MapOp(St[D3DTSS_ALPHAOP], St[D3DTSS_ALPHAARG1], St[D3DTSS_ALPHAARG2], true, V[1], V + 8, V + 11, V[15]);
  return C;
}

// Writes to the active texture unit, so the caller must select it first. The whole setup is sent
// even if one slot changed, because the shadow compares a Combiner as one value.
void ApplyCombiner(const Combiner &C) {
  const GLint *V = C.V.data();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, V[0]);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, V[1]);
  static const GLenum SrcRgb[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
  static const GLenum OpRgb[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
  static const GLenum SrcA[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
  static const GLenum OpA[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
  for (int I = 0; I < 3; ++I) {
    glTexEnvi(GL_TEXTURE_ENV, SrcRgb[I], V[2 + I]);
    glTexEnvi(GL_TEXTURE_ENV, OpRgb[I], V[5 + I]);
    glTexEnvi(GL_TEXTURE_ENV, SrcA[I], V[8 + I]);
    glTexEnvi(GL_TEXTURE_ENV, OpA[I], V[11 + I]);
  }
  glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, V[14] / 1000.0f);
  glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, V[15] / 1000.0f);
}

} // namespace

GlRenderer::GlRenderer(SDL_Window *W) : P(new Impl), Window(W) {
  P->Changes = &Stat.StateChanges;
  if (!P->LoadAll()) return;
  GLint N = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &N);
  P->Units = std::max(1, std::min(int(N), MaxUnits));
  P->BgraArrays = SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") ||
                  SDL_GL_ExtensionSupported("GL_EXT_vertex_array_bgra");
  P->MirrorClamp = SDL_GL_ExtensionSupported("GL_EXT_texture_mirror_clamp") ||
                   SDL_GL_ExtensionSupported("GL_ATI_texture_mirror_once");
  // Fixed for the renderer's life: dithering off, specular added after
  // texturing, clockwise front faces (the winding Direct3D keeps), the first
  // vertex colouring a flat-shaded primitive, tightly packed pixel rows.
  glDisable(GL_DITHER);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glFrontFace(GL_CW);
  if (P->ProvokingVertex) P->ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  for (int U = 0; U < P->Units; ++U) {
    P->ActiveTexture(GLenum(GL_TEXTURE0 + U));
    static const GLfloat Planes[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // Eye planes are taken through the modelview in force now: identity, so
    // eye-linear generation yields camera-space positions.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTexGenfv(GL_S, GL_EYE_PLANE, Planes[0]);
    glTexGenfv(GL_T, GL_EYE_PLANE, Planes[1]);
    glTexGenfv(GL_R, GL_EYE_PLANE, Planes[2]);
  }
  P->ActiveTexture(GL_TEXTURE0);
  P->MakeWhiteTexture();
  // The window's framebuffer stands for the target only where it keeps
  // what the target keeps: 8 bits a colour, 24 of depth and 8 of stencil,
  // one sample a pixel; and a back buffer, so that nobody sees a frame
  // being drawn (a window without a display, as the offscreen driver's,
  // has no viewer and may have none).
  GLint Bits[7] = {};
  const GLenum Names[7] = {GL_RED_BITS,     GL_GREEN_BITS,     GL_BLUE_BITS,  GL_DEPTH_BITS,
                           GL_STENCIL_BITS, GL_SAMPLE_BUFFERS, GL_DOUBLEBUFFER};
  for (int I = 0; I < 7; ++I)
    glGetIntegerv(Names[I], &Bits[I]);
  const char *Driver = SDL_GetCurrentVideoDriver();
  const bool NoDisplay = Driver && (std::strcmp(Driver, "offscreen") == 0 || std::strcmp(Driver, "dummy") == 0);
  P->BackBuffer = Bits[6] != 0;
  P->WindowFits = Bits[0] >= 8 && Bits[1] >= 8 && Bits[2] >= 8 && Bits[3] >= 24 && Bits[4] >= 8 && Bits[5] == 0 &&
                  (P->BackBuffer || NoDisplay);
}

GlRenderer::~GlRenderer() {
  DetachRenderBackend(this);
  // GL deletes these names, so the context that made them must still be current. When loading
  // failed, no texture was created and Free returns at once.
  if (P->Loaded) {
    for (auto &T : P->Textures) {
      GLuint N = T.first;
      glDeleteTextures(1, &N);
    }
    if (P->White) glDeleteTextures(1, &P->White);
  }
  P->Free();
  delete P;
}

// Measured on a virtual machine of 15 cores (bench/NOTES.md): each thread
// beyond the second adds processor time per frame and wins little frame
// time; one thread holds a play frame only just within a refresh interval
// when the machine is busy. A single core rasterises in the program's own
// thread (0), with no hand-over at all.
int GlRenderer::RasterizerThreadsFor(int Cores) { return Cores <= 1 ? 0 : 2; }

void GlRenderer::ChooseRasterizerThreads() {
  const char *Set = std::getenv("LP_NUM_THREADS");
  if (Set && *Set) return;
  const int Threads = RasterizerThreadsFor(int(std::thread::hardware_concurrency()));
  setenv("LP_NUM_THREADS", std::to_string(Threads).c_str(), 0);
}

// Centres the largest rectangle of the back buffer's shape in the window. The cross products
// compare the two shapes without a division, in 64 bits so they cannot overflow. For 640 x 480 in
// a 1920 x 1080 window, 921600 > 691200, so the height is kept, W = 1440 and X = 240. In an 800 x
// 1000 window the width is kept, H = 600 and Y = 200. A zero or negative size gives the window
// unchanged.
void GlRenderer::Letterbox(int Ww, int Wh, UINT Bw, UINT Bh, int &X, int &Y, int &W, int &H) {
  X = Y = 0;
  W = Ww;
  H = Wh;
  if (Bw == 0 || Bh == 0 || Ww <= 0 || Wh <= 0) return;
  // Fit the back buffer's aspect into the window.
  if (int64_t(Ww) * Bh > int64_t(Wh) * Bw) {
    W = int(std::nearbyint(double(Wh) * Bw / Bh));
    X = (Ww - W) / 2;
  } else {
    H = int(std::nearbyint(double(Ww) * Bh / Bw));
    Y = (Wh - H) / 2;
  }
}

bool GlRenderer::ResetTarget(UINT W, UINT H, UINT Samples, bool Depth) {
  if (!P->Loaded || W == 0 || H == 0) return false;
  // What was kept of a frame for the old target is not drawn.
  P->Deferring = P->LastInTarget = false;
  P->Log.Abandon();
  P->LastLog.Abandon();
  Flush();
  P->FrameOpen = P->Direct = false;
  GLint MaxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &MaxSamples);
  if (Samples > UINT(MaxSamples)) Samples = UINT(MaxSamples);
  if (Samples < 2) Samples = 0;
  P->Free();
  P->PendingMask = 0;
  P->Samples = Samples;
  P->GenFramebuffers(1, &P->Fbo);
  P->BindFramebuffer(GL_FRAMEBUFFER, P->Fbo);
  P->GenRenderbuffers(1, &P->Color);
  P->BindRenderbuffer(GL_RENDERBUFFER, P->Color);
  P->RenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(Samples), GL_RGBA8, GLsizei(W), GLsizei(H));
  P->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, P->Color);
  if (Depth) {
    P->GenRenderbuffers(1, &P->Depth);
    P->BindRenderbuffer(GL_RENDERBUFFER, P->Depth);
    P->RenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(Samples), GL_DEPTH24_STENCIL8, GLsizei(W),
                                      GLsizei(H));
    P->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, P->Depth);
    P->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, P->Depth);
  }
  bool Ok = P->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (Ok && Samples) {
    P->GenFramebuffers(1, &P->ResolveFbo);
    P->BindFramebuffer(GL_FRAMEBUFFER, P->ResolveFbo);
    P->GenRenderbuffers(1, &P->ResolveColor);
    P->BindRenderbuffer(GL_RENDERBUFFER, P->ResolveColor);
    P->RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, GLsizei(W), GLsizei(H));
    P->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, P->ResolveColor);
    Ok = P->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  P->BindFramebuffer(GL_FRAMEBUFFER, P->Fbo);
  if (!Ok) {
    P->Free();
    return false;
  }
  Width = W;
  Height = H;
  glViewport(0, 0, GLsizei(W), GLsizei(H));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | (Depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  P->Sh.Viewport.Known = P->Sh.ColorMask.Known = P->Sh.DepthMask.Known = false;
  StartFrame();
  return true;
}

void GlRenderer::StartFrame() {
  Impl &G = *P;
  G.ToTarget = false;
  // A multisampled target is resolved for every present; its frames are
  // drawn whole.
  G.Deferring = Window && G.Fbo && !G.Samples;
  if (G.Deferring)
    G.Log.Start(Width, Height);
  else
    G.Log.Abandon();
}

bool GlRenderer::Kept(bool Logged) {
  if (Logged) return P->Deferring;
  if (P->Log.Complete()) {
    DrawKept(false);
    P->Deferring = false;
    P->Log.Abandon();
  }
  return false;
}

void GlRenderer::DrawKept(bool AtPresent) {
  Impl &G = *P;
  // Nothing kept yet: the frame goes on waiting.
  if (!G.Deferring || (!AtPresent && G.Log.Size() == 0)) return;
  G.Deferring = false;
  PixelBox Box;
  const FrameLog::Difference D =
      AtPresent ? FrameLog::Compare(G.LastLog, G.Log, G.Depth != 0, Box) : FrameLog::Difference::Whole;
  // A frame drawn in part goes to the offscreen target and costs its copy
  // into the window at present: it pays where the part is at most half of
  // the target. The frame that first differs so little is drawn whole
  // into the target, for the next to be drawn over it.
  G.ToTarget = D != FrameLog::Difference::Whole && Box.Area() * 2 <= int64_t(Width) * Height;
  if (G.ToTarget && G.LastInTarget) {
    ++Stat.FramesInPart;
    if (D == FrameLog::Difference::None) return;
    OpenFrame();
    G.StartClip(Box, Height);
  }
  DrawState S;
  for (size_t I = 0; I < G.Log.Size(); ++I) {
    const FrameLog::Entry &E = G.Log[I];
    if (E.IsClear) {
      const FrameLog::ClearArgs &C = E.Clear;
      ClearTarget(C.Flags, C.Color, C.Z, C.Stencil, C.Viewport);
      continue;
    }
    G.Log.StateOf(E, S);
    Collect(S, E.Type, G.Log.VerticesOf(E), E.Stride, E.VertexCount, G.Log.IndicesOf(E), E.IndexCount);
  }
  Flush();
  G.EndClip();
}

uint32_t GlRenderer::CreateTexture() {
  if (!P->Loaded) return 0;
  GLuint T = 0;
  glGenTextures(1, &T);
  if (T) {
    P->Textures[T] = TextureInfo();
    P->Textures[T].Version = ++P->TextureStamp;
  }
  return T;
}

void GlRenderer::UploadTexture(uint32_t Handle, const IDirect3DTexture8 &Texture) {
  auto It = P->Textures.find(Handle);
  if (It == P->Textures.end()) return;
  DrawKept(false);
  Flush();
  ++Stat.Uploads;
  P->TextureChanged(Handle);
  TextureInfo &Info = It->second;
  Info.Version = ++P->TextureStamp;
  Info.Format = Texture.Format;
  // Formats without alpha sample it as 255 whatever the pixels' top byte.
  bool NoAlpha = Texture.Format == D3DFMT_X8R8G8B8 || Texture.Format == D3DFMT_R5G6B5 ||
                 Texture.Format == D3DFMT_X1R5G5B5 || Texture.Format == D3DFMT_R8G8B8;
  P->Unit(0);
  P->Sh.Bound[0].Set(Handle);
  glBindTexture(GL_TEXTURE_2D, Handle);
  int Levels = 0;
  for (size_t L = 0; L < Texture.Levels.size(); ++L) {
    const auto &Lv = Texture.Levels[L];
    if (Lv.Width == 0 || Lv.Height == 0 || Lv.Pixels.size() < size_t(Lv.Width) * Lv.Height) break;
    glTexImage2D(GL_TEXTURE_2D, GLint(L), NoAlpha ? GL_RGB8 : GL_RGBA8, GLsizei(Lv.Width), GLsizei(Lv.Height),
                 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Lv.Pixels.data());
    ++Levels;
  }
  Info.Levels = Levels;
  Info.Opaque = NoAlpha;
  if (!NoAlpha && Levels > 0) {
    Info.Opaque = true;
    for (int L = 0; L < Levels && Info.Opaque; ++L)
      for (uint32_t Px : Texture.Levels[size_t(L)].Pixels)
        if ((Px >> 24) != 0xFF) {
          Info.Opaque = false;
          break;
        }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(0, Levels - 1));
  // The sampler state is applied again on the next draw that uses it.
  Info.Applied.Known = false;
}

void GlRenderer::DestroyTexture(uint32_t Handle) {
  auto It = P->Textures.find(Handle);
  if (It == P->Textures.end()) return;
  DrawKept(false);
  Flush();
  P->TextureChanged(Handle);
  P->Textures.erase(It);
  GLuint T = Handle;
  glDeleteTextures(1, &T);
  // Deleting a bound texture binds 0 in its place.
  for (auto &B : P->Sh.Bound)
    if (B.Known && B.V == T) B.V = 0;
}

void GlRenderer::Clear(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &V) {
  if (!P->Fbo) return;
  if (Kept(P->Log.AddClear(Flags, Color, Z, Stencil, V))) return;
  ClearTarget(Flags, Color, Z, Stencil, V);
}

void GlRenderer::ClearTarget(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &V) {
  Flush();
  OpenFrame();
  Impl &G = *P;
  // The clear covers the viewport.
  const std::array<GLint, 4> Rect = {GLint(V.X), GLint(Height) - GLint(V.Y + V.Height), GLint(V.Width),
                                     GLint(V.Height)};
  GLbitfield Later = 0;
  if (Flags & D3DCLEAR_ZBUFFER) Later |= GL_DEPTH_BUFFER_BIT;
  if (Flags & D3DCLEAR_STENCIL) Later |= GL_STENCIL_BUFFER_BIT;
  if (Later) {
    // A pending clear that this one does not replace whole is done first.
    if (G.PendingMask && (G.PendingRect != Rect || (G.PendingMask & ~Later))) G.ClearPending();
    G.PendingMask = Later;
    G.PendingRect = Rect;
    G.PendingZ = std::min(1.0f, std::max(0.0f, Z));
    G.PendingStencil = GLint(Stencil);
  }
  if (Flags & D3DCLEAR_TARGET) {
    // The target has no alpha of its own: it stays 1.
    glClearColor(((Color >> 16) & 0xFF) / 255.0f, ((Color >> 8) & 0xFF) / 255.0f, (Color & 0xFF) / 255.0f,
                 1.0f);
    G.ClearNow(GL_COLOR_BUFFER_BIT, Rect, Z, GLint(Stencil));
  }
}

// Builds GL's column-major texture matrix from a Direct3D one. In is the number of input
// components, 2 for a vertex set and 3 for generated coordinates. The low byte of Flags is the
// number of outputs; 0 or a number above 4 gives the identity.
void GlRenderer::TextureMatrixFor(const D3DMATRIX &M, DWORD Flags, int In, float Out[16]) {
  Mat R = IdentityMat();
  DWORD Count = Flags & 0xFF;
  if (Count >= 1 && Count <= 4) {
    // Coef(j, k): the weight of GL input k (s, t, r, q) in output j. GL
    // passes a two-component coordinate as (s, t, 0, 1), Direct3D as
    // (u, v, 1): its third row is the offset. Generated coordinates are
    // (x, y, z, 1) for both.
    auto Coef = [&](int J, int K) -> float {
      if (In <= 2) {
        // For two inputs GL's third component is 0 and its constant 1 comes fourth, so Direct3D's
        // third row moves to the fourth column. A scroll of 0.25 in M.m[2][0] ends up in Out[12]
        // and is added to s.
        if (K == 2) return 0.0f;
        return M.m[K == 3 ? 2 : K][J];
      }
      return M.m[K][J];
    };
    R.fill(0.0f);
    for (int J = 0; J < 3; ++J) {
      if (J >= int(Count)) continue;
      for (int K = 0; K < 4; ++K)
        R[K * 4 + J] = Coef(J, K);
    }
    // Direct3D divides by the last output that Count names, while GL divides by q, so that output
    // is copied into q. With Count = 3 the third output is the divisor. Without projection q is
    // held at 1 and the divide changes nothing.
    if ((Flags & D3DTTFF_PROJECTED) && Count >= 2) {
      for (int K = 0; K < 4; ++K)
        R[K * 4 + 3] = Coef(int(Count) - 1, K);
    } else {
      R[15] = 1.0f;
    }
  }
  std::memcpy(Out, R.data(), sizeof(float) * 16);
}

void GlRenderer::Draw(const DrawState &S, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
                      UINT VertexCount, const uint16_t *Indices, UINT IndexCount) {
  if (!P->Fbo || !Vertices || VertexCount == 0 || Stride == 0) return;
  const DWORD PosKind = S.FVF & D3DFVF_POSITION_MASK;
  const bool Rhw = PosKind == D3DFVF_XYZRHW;
  if (!Rhw && PosKind != D3DFVF_XYZ) return;
  if (D3DFVFVertexSize(S.FVF) > Stride) return;
  if (Indices) {
    if (IndexCount == 0) return;
    for (UINT I = 0; I < IndexCount; ++I)
      if (Indices[I] >= VertexCount) return;
  }
  if (S.Viewport.Width == 0 || S.Viewport.Height == 0) return;
  uint64_t Versions[D3DMAXSTAGES] = {};
  for (int U = 0; U < MaxUnits; ++U)
    if (S.Texture[U]) Versions[U] = P->TextureVersion(S.Texture[U]);
  if (Kept(P->Log.AddDraw(S, Versions, Type, Vertices, Stride, VertexCount, Indices, IndexCount))) return;
  Collect(S, Type, Vertices, Stride, VertexCount, Indices, IndexCount);
}

void GlRenderer::Collect(const DrawState &S, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
                         UINT VertexCount, const uint16_t *Indices, UINT IndexCount) {
  // Screen-space filled triangles (sprites, text, 2-D shapes) are
  // collected; everything else is drawn at once, after what was collected.
  const bool Rhw = (S.FVF & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  const bool Batched = Rhw && (Type == D3DPT_TRIANGLELIST || Type == D3DPT_TRIANGLESTRIP) &&
                       S.RenderState[D3DRS_FILLMODE] == D3DFILL_SOLID;
  Impl &G = *P;
  if (!Batched || (G.BatchVertices &&
                   (Stride != G.BatchStride || std::memcmp(&S, &G.BatchState, sizeof S) != 0)))
    Flush();
  if (!Batched) {
    DrawNow(S, Type, Vertices, Stride, VertexCount, Indices, IndexCount);
    return;
  }
  if (!G.BatchVertices) {
    std::memcpy(static_cast<void *>(&G.BatchState), &S, sizeof S);
    G.BatchStride = Stride;
    G.BatchBytes.clear();
  }
  const UINT Count = Indices ? IndexCount : VertexCount;
  auto Put = [&](UINT K) {
    const uint8_t *V = Vertices + size_t(Indices ? Indices[K] : K) * Stride;
    G.BatchBytes.insert(G.BatchBytes.end(), V, V + Stride);
    ++G.BatchVertices;
  };
  if (Type == D3DPT_TRIANGLELIST) {
    for (UINT K = 0; K < Count / 3 * 3; ++K)
      Put(K);
  } else {
    // A strip's triangles one by one, each with the vertex order the
    // driver gives a strip's triangle of that parity, so that winding and
    // the vertex that colours a flat triangle stay as drawn alone.
    const bool FirstVertex = G.ProvokingVertex != nullptr;
    for (UINT K = 0; K + 3 <= Count; ++K) {
      const bool Odd = (K & 1) != 0;
      if (!Odd) {
        Put(K), Put(K + 1), Put(K + 2);
      } else if (FirstVertex) {
        Put(K), Put(K + 2), Put(K + 1);
      } else {
        Put(K + 1), Put(K), Put(K + 2);
      }
    }
  }
}

void GlRenderer::Flush() {
  Impl &G = *P;
  if (!G.BatchVertices) return;
  const UINT Count = G.BatchVertices;
  G.BatchVertices = 0;
  const uint8_t *V = G.BatchBytes.data();
  // A frame drawn in part is cut to a rectangle: it can neither keep the
  // whole picture nor needs a copy of it.
  const bool Fills = !G.Clipping && G.FillsTarget(G.BatchState, V, G.BatchStride, Count, Width, Height);
  if (Fills) {
    OpenFrame();
    G.CoverKeyOf(G.BatchState, V, G.BatchStride, Count);
    if (G.Cover.Kept && G.Cover.Next == G.Cover.Key && G.CopyCover(Width, Height, false)) {
      ++Stat.CoversCopied;
      return;
    }
  }
  DrawNow(G.BatchState, D3DPT_TRIANGLELIST, V, G.BatchStride, Count, nullptr, 0);
  if (!Fills) return;
  auto &C = G.Cover;
  if (C.Next == C.Seen) {
    // The second frame running with this picture: keep it.
    if (G.CopyCover(Width, Height, true)) {
      C.Key = C.Next;
      C.KeptTextures = C.NextTextures;
      C.Kept = true;
    }
  } else {
    C.Seen.swap(C.Next);
    C.SeenTextures = C.NextTextures;
  }
}

void GlRenderer::OpenFrame() {
  Impl &G = *P;
  if (G.FrameOpen) return;
  G.FrameOpen = true;
  int Ww = 0, Wh = 0;
  if (Window) SDL_GL_GetDrawableSize(Window, &Ww, &Wh);
  G.Direct = !G.ToTarget && G.WindowFits && !ReadBackWanted && !G.Samples && Ww == int(Width) && Wh == int(Height);
  G.BindFramebuffer(GL_FRAMEBUFFER, G.Direct ? 0 : G.Fbo);
}

bool GlRenderer::DrawsIntoWindow() const { return P->Direct; }

void GlRenderer::DrawNow(const DrawState &S, D3DPRIMITIVETYPE Type, const uint8_t *Vertices, UINT Stride,
                         UINT VertexCount, const uint16_t *Indices, UINT IndexCount) {
  OpenFrame();
  const DWORD Fvf = S.FVF;
  const bool Rhw = (Fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  const D3DVIEWPORT8 &Vp = S.Viewport;
  const DWORD *R = S.RenderState;
  Impl &G = *P;
  ++Stat.Draws;

  // Where each element lies in a vertex.
  const uint8_t *Pos = Vertices;
  const VertexLayout L(Fvf);
  const uint8_t *Normal = L.Normal ? Vertices + L.Normal : nullptr;
  const uint8_t *Diffuse = L.Diffuse ? Vertices + L.Diffuse : nullptr;
  const uint8_t *Specular = L.Specular ? Vertices + L.Specular : nullptr;
  const int TexSets = int((Fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  const uint8_t *TexBase = Vertices + L.Tex;

  // Viewport and depth range.
  G.Viewport(
      {GLint(Vp.X), GLint(Height) - GLint(Vp.Y) - GLint(Vp.Height), GLsizei(Vp.Width), GLsizei(Vp.Height)});
  G.DepthRange(Rhw ? std::array<float, 2>{0.0f, 1.0f} : std::array<float, 2>{Vp.MinZ, Vp.MaxZ});

  // Depth, alpha test, blending, culling, fill, shading, write masks. GL
  // reads and writes depth only where the test is on.
  if (R[D3DRS_ZENABLE] != D3DZB_FALSE) G.ClearPending();
  G.Cap(CapDepth, R[D3DRS_ZENABLE] != D3DZB_FALSE);
  if (R[D3DRS_ZENABLE] != D3DZB_FALSE) {
    if (G.Changed(G.Sh.DepthFunc.Set(CmpFunc(R[D3DRS_ZFUNC])))) glDepthFunc(G.Sh.DepthFunc.V);
  }
  if (G.Changed(G.Sh.DepthMask.Set(R[D3DRS_ZWRITEENABLE] != 0)))
    glDepthMask(G.Sh.DepthMask.V ? GL_TRUE : GL_FALSE);
  G.Cap(CapAlphaTest, R[D3DRS_ALPHATESTENABLE] != 0);
  if (R[D3DRS_ALPHATESTENABLE]) {
    std::pair<GLenum, float> A{CmpFunc(R[D3DRS_ALPHAFUNC]), float(R[D3DRS_ALPHAREF] & 0xFF) / 255.0f};
    if (G.Changed(G.Sh.AlphaFunc.Set(A))) glAlphaFunc(A.first, A.second);
  }
  const bool Blend = G.MixesWithTarget(S, Diffuse, Stride, VertexCount, Rhw || !R[D3DRS_LIGHTING]);
  G.Cap(CapBlend, Blend);
  if (Blend) {
    const std::pair<GLenum, GLenum> F = BlendFactors(R);
    if (G.Changed(G.Sh.BlendFunc.Set(F))) glBlendFunc(F.first, F.second);
    GLenum Eq = GL_FUNC_ADD;
    switch (R[D3DRS_BLENDOP]) {
    case D3DBLENDOP_SUBTRACT:
      Eq = GL_FUNC_SUBTRACT;
      break;
    case D3DBLENDOP_REVSUBTRACT:
      Eq = GL_FUNC_REVERSE_SUBTRACT;
      break;
    case D3DBLENDOP_MIN_:
      Eq = GL_MIN;
      break;
    case D3DBLENDOP_MAX_:
      Eq = GL_MAX;
      break;
    default:
      break;
    }
    if (G.Changed(G.Sh.BlendEq.Set(Eq))) G.BlendEquation(Eq);
  }
  // Front faces are clockwise on screen (glFrontFace(GL_CW) above, and the
  // mapping keeps the picture's orientation): CCW culls GL's back faces.
  G.Cap(CapCull, R[D3DRS_CULLMODE] == D3DCULL_CW || R[D3DRS_CULLMODE] == D3DCULL_CCW);
  if (R[D3DRS_CULLMODE] == D3DCULL_CW || R[D3DRS_CULLMODE] == D3DCULL_CCW) {
    if (G.Changed(G.Sh.CullFace.Set(R[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT)))
      glCullFace(G.Sh.CullFace.V);
  }
  GLenum Fill = R[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                : R[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                         : GL_FILL;
  if (G.Changed(G.Sh.PolygonMode.Set(Fill))) glPolygonMode(GL_FRONT_AND_BACK, Fill);
  if (G.Changed(G.Sh.ShadeModel.Set(R[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH)))
    glShadeModel(G.Sh.ShadeModel.V);
  DWORD Cw = R[D3DRS_COLORWRITEENABLE];
  if (G.Changed(G.Sh.ColorMask.Set({(Cw & 1) != 0, (Cw & 2) != 0, (Cw & 4) != 0, false})))
    glColorMask(Cw & 1 ? GL_TRUE : GL_FALSE, Cw & 2 ? GL_TRUE : GL_FALSE, Cw & 4 ? GL_TRUE : GL_FALSE,
                GL_FALSE);
  G.Cap(CapMultisample, R[D3DRS_MULTISAMPLEANTIALIAS] != 0);

  // Lighting: lights are given in world space, so they are set while the
  // modelview holds the view matrix alone.
  const bool Lit = !Rhw && R[D3DRS_LIGHTING] != 0;
  const bool SpecularOn = R[D3DRS_SPECULARENABLE] != 0;
  G.Cap(CapLighting, Lit);
  int Tracked = 0; // GL colour-material mode, 0 = none
  const uint8_t *TrackedArray = nullptr;
  if (Lit) {
    if (G.Changed(G.Sh.GlobalAmbient.Set(ColorOf(R[D3DRS_AMBIENT]))))
      glLightModelfv(GL_LIGHT_MODEL_AMBIENT, G.Sh.GlobalAmbient.V.data());
    if (G.Changed(G.Sh.LocalViewer.Set(R[D3DRS_LOCALVIEWER] != 0)))
      glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, G.Sh.LocalViewer.V ? GL_TRUE : GL_FALSE);
    const Mat ViewM = FromD3D(S.View);
    for (int I = 0; I < 8; ++I) {
      G.Cap(CapLight0 + I, S.LightEnabled[I]);
      if (!S.LightEnabled[I]) continue;
      const D3DLIGHT8 &L = S.Lights[I];
      std::array<float, 40> K{};
      bool Directional = L.Type == D3DLIGHT_DIRECTIONAL;
      if (Directional)
        K = {-L.Direction.x, -L.Direction.y, -L.Direction.z, 0.0f};
      else
        K = {L.Position.x, L.Position.y, L.Position.z, 1.0f};
      K[4] = L.Direction.x;
      K[5] = L.Direction.y;
      K[6] = L.Direction.z;
      const D3DCOLORVALUE *Cv[3] = {&L.Ambient, &L.Diffuse, &L.Specular};
      for (int C = 0; C < 3; ++C) {
        K[7 + C * 4] = Cv[C]->r;
        K[8 + C * 4] = Cv[C]->g;
        K[9 + C * 4] = Cv[C]->b;
        K[10 + C * 4] = Cv[C]->a;
      }
      float A0 = L.Attenuation0, A1 = L.Attenuation1, A2 = L.Attenuation2;
      if (Directional || !(A0 > 0 || A1 > 0 || A2 > 0)) {
        A0 = 1;
        A1 = A2 = 0;
      }
      K[19] = A0;
      K[20] = A1;
      K[21] = A2;
      K[22] = L.Type == D3DLIGHT_SPOT ? std::min(90.0f, std::max(0.0f, L.Phi * 0.5f * 57.29578f)) : 180.0f;
      K[23] = L.Type == D3DLIGHT_SPOT ? std::min(128.0f, std::max(0.0f, L.Falloff)) : 0.0f;
      std::copy(ViewM.begin(), ViewM.end(), K.begin() + 24);
      if (!G.Changed(G.Sh.Light[I].Set(K))) continue;
      G.Modelview(ViewM);
      GLenum Id = GLenum(GL_LIGHT0 + I);
      glLightfv(Id, GL_POSITION, K.data());
      glLightfv(Id, GL_SPOT_DIRECTION, K.data() + 4);
      glLightfv(Id, GL_AMBIENT, K.data() + 7);
      glLightfv(Id, GL_DIFFUSE, K.data() + 11);
      glLightfv(Id, GL_SPECULAR, K.data() + 15);
      glLightf(Id, GL_CONSTANT_ATTENUATION, K[19]);
      glLightf(Id, GL_LINEAR_ATTENUATION, K[20]);
      glLightf(Id, GL_QUADRATIC_ATTENUATION, K[21]);
      glLightf(Id, GL_SPOT_CUTOFF, K[22]);
      glLightf(Id, GL_SPOT_EXPONENT, K[23]);
    }
    // Which material colours come from the vertex: GL follows one vertex
    // colour with at most the ambient and diffuse pair.
    auto FromVertex = [&](DWORD Source) -> const uint8_t * {
      if (!R[D3DRS_COLORVERTEX]) return nullptr;
      if (Source == D3DMCS_COLOR1) return Diffuse;
      if (Source == D3DMCS_COLOR2) return Specular;
      return nullptr;
    };
    const uint8_t *Dv = FromVertex(R[D3DRS_DIFFUSEMATERIALSOURCE]);
    const uint8_t *Av = FromVertex(R[D3DRS_AMBIENTMATERIALSOURCE]);
    const uint8_t *Ev = FromVertex(R[D3DRS_EMISSIVEMATERIALSOURCE]);
    const uint8_t *Sv = SpecularOn ? FromVertex(R[D3DRS_SPECULARMATERIALSOURCE]) : nullptr;
    if (Dv && Av == Dv)
      Tracked = GL_AMBIENT_AND_DIFFUSE, TrackedArray = Dv;
    else if (Dv)
      Tracked = GL_DIFFUSE, TrackedArray = Dv;
    else if (Av)
      Tracked = GL_AMBIENT, TrackedArray = Av;
    else if (Ev)
      Tracked = GL_EMISSION, TrackedArray = Ev;
    else if (Sv)
      Tracked = GL_SPECULAR, TrackedArray = Sv;
    // GL ignores material colours that follow the vertex colour, so the
    // tracking is settled before the material is set.
    if (Tracked && G.Changed(G.Sh.ColorMaterial.Set(GLenum(Tracked))))
      glColorMaterial(GL_FRONT_AND_BACK, GLenum(Tracked));
    G.Cap(CapColorMaterial, Tracked != 0);
    const D3DMATERIAL8 &M = S.Material;
    std::array<float, 17> Mv = {M.Ambient.r,
                                M.Ambient.g,
                                M.Ambient.b,
                                M.Ambient.a,
                                M.Diffuse.r,
                                M.Diffuse.g,
                                M.Diffuse.b,
                                M.Diffuse.a,
                                M.Specular.r,
                                M.Specular.g,
                                M.Specular.b,
                                M.Specular.a,
                                M.Emissive.r,
                                M.Emissive.g,
                                M.Emissive.b,
                                M.Emissive.a,
                                std::min(128.0f, std::max(0.0f, M.Power))};
    if (!SpecularOn) std::fill(Mv.begin() + 8, Mv.begin() + 12, 0.0f);
    if (G.Changed(G.Sh.Material.Set(Mv))) {
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, Mv.data());
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, Mv.data() + 4);
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Mv.data() + 8);
      glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, Mv.data() + 12);
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, Mv[16]);
    }
  }
  G.Cap(CapColorMaterial, Tracked != 0);
  G.Cap(CapNormalize, Lit && Normal && R[D3DRS_NORMALIZENORMALS]);
  const bool VertexSpecular = !Lit && SpecularOn && Specular;
  G.Cap(CapColorSum, Lit || VertexSpecular);

  // Texture stages: the cascade ends at the first stage whose colour
  // operation is DISABLE. A texture that cannot change a pixel is not
  // sampled.
  const int Stages = G.TextureUnseen(S, Diffuse, Stride, VertexCount, Rhw || !R[D3DRS_LIGHTING]) ? 0 : G.StageCount(S);
  const uint8_t *TexArray[MaxUnits] = {};
  for (int U = 0; U < Stages; ++U) {
    const DWORD *St = S.StageState[U];
    G.UnitCap(G.Sh.Tex2D, U, GL_TEXTURE_2D, true);
    auto It = G.Textures.find(S.Texture[U]);
    if (S.Texture[U] && It != G.Textures.end() && It->second.Levels > 0) {
      G.Bind(U, S.Texture[U]);
      G.ApplySampler(U, It->second, St);
    } else {
      G.Bind(U, G.White);
    }
    Combiner C = StageCombiner(St);
    if (G.Changed(G.Sh.Env[U].Set(C))) {
      G.Unit(U);
      ApplyCombiner(C);
    }
    if (G.Changed(G.Sh.EnvColor[U].Set(ColorOf(R[D3DRS_TEXTUREFACTOR])))) {
      G.Unit(U);
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, G.Sh.EnvColor[U].V.data());
    }
    // Coordinates: a set of the vertex, or generated in camera space.
    DWORD Tci = St[D3DTSS_TEXCOORDINDEX];
    DWORD Gen = Rhw ? D3DTSS_TCI_PASSTHRU : (Tci & 0xFFFF0000u);
    GLint Mode = 0;
    if (Gen == D3DTSS_TCI_CAMERASPACENORMAL)
      Mode = GL_NORMAL_MAP;
    else if (Gen == D3DTSS_TCI_CAMERASPACEPOSITION)
      Mode = GL_EYE_LINEAR;
    else if (Gen == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR)
      Mode = GL_REFLECTION_MAP;
    G.UnitCap(G.Sh.GenS, U, GL_TEXTURE_GEN_S, Mode != 0);
    G.UnitCap(G.Sh.GenT, U, GL_TEXTURE_GEN_T, Mode != 0);
    G.UnitCap(G.Sh.GenR, U, GL_TEXTURE_GEN_R, Mode != 0);
    if (Mode && G.Changed(G.Sh.GenMode[U].Set(Mode))) {
      G.Unit(U);
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, Mode);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, Mode);
      glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, Mode);
    }
    int Set = int(Tci & 0xFFFF);
    if (!Mode && Set < TexSets)
      TexArray[U] = TexBase + 8 * Set;
    else
      G.MultiTexCoord4f(GLenum(GL_TEXTURE0 + U), 0, 0, 0, 1);
    // The stage's texture transform; vertices given in screen pixels
    // bypass it, as they bypass every other transform.
    Mat T = IdentityMat();
    if (!Rhw) TextureMatrixFor(S.TextureMatrix[U], St[D3DTSS_TEXTURETRANSFORMFLAGS], Mode ? 3 : 2, T.data());
    G.TexMatrix(U, T);
  }
  for (int U = Stages; U < G.Units; ++U)
    G.UnitCap(G.Sh.Tex2D, U, GL_TEXTURE_2D, false);

  // Transforms.
  if (Rhw) {
    // Screen pixels to Direct3D clip space of the viewport, w from rhw so
    // that texture coordinates interpolate with perspective.
    G.Positions.resize(size_t(VertexCount) * 4);
    const float Sx = 2.0f / float(Vp.Width), Sy = 2.0f / float(Vp.Height);
    for (UINT I = 0; I < VertexCount; ++I) {
      float V[4];
      std::memcpy(V, Pos + size_t(I) * Stride, sizeof V);
      float W = (V[3] > 0 && std::isfinite(V[3])) ? 1.0f / V[3] : 1.0f;
      if (!std::isfinite(W)) W = 1.0f;
      float *O = &G.Positions[size_t(I) * 4];
      O[0] = ((V[0] - float(Vp.X)) * Sx - 1.0f) * W;
      O[1] = (1.0f - (V[1] - float(Vp.Y)) * Sy) * W;
      O[2] = V[2] * W;
      O[3] = W;
    }
    G.Modelview(IdentityMat());
    G.Projection(ClipCorrection(float(Vp.Width), float(Vp.Height)));
  } else {
    G.Modelview(FromD3D(MulD3D(S.World, S.View)));
    G.Projection(MulMat(ClipCorrection(float(Vp.Width), float(Vp.Height)), FromD3D(S.Projection)));
  }

  // Vertex arrays.
  G.Array(ArrVertex, true);
  if (Rhw)
    glVertexPointer(4, GL_FLOAT, 0, G.Positions.data());
  else
    glVertexPointer(3, GL_FLOAT, GLsizei(Stride), Pos);
  G.Array(ArrNormal, Normal != nullptr);
  if (Normal)
    glNormalPointer(GL_FLOAT, GLsizei(Stride), Normal);
  else
    glNormal3f(0, 0, 0);
  // The primary colour: the vertex colour a lit draw's material follows,
  // or the diffuse colour of an unlit one (white without one).
  const uint8_t *ColorSrc = Lit ? TrackedArray : Diffuse;
  auto ColorArray = [&](const uint8_t *Src, std::vector<uint32_t> &Scratch, bool Secondary) {
    if (G.BgraArrays) {
      if (Secondary)
        G.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(Stride), Src);
      else
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(Stride), Src);
      return;
    }
    Scratch.resize(VertexCount);
    for (UINT I = 0; I < VertexCount; ++I) {
      uint32_t C;
      std::memcpy(&C, Src + size_t(I) * Stride, 4);
      uint8_t B[4] = {uint8_t(C >> 16), uint8_t(C >> 8), uint8_t(C), uint8_t(C >> 24)};
      std::memcpy(&Scratch[I], B, 4);
    }
    if (Secondary)
      G.SecondaryColorPointer(3, GL_UNSIGNED_BYTE, 4, Scratch.data());
    else
      glColorPointer(4, GL_UNSIGNED_BYTE, 4, Scratch.data());
  };
  G.Array(ArrColor, ColorSrc != nullptr);
  if (ColorSrc)
    ColorArray(ColorSrc, G.Colors, false);
  else
    glColor4f(1, 1, 1, 1);
  G.Array(ArrSecondary, VertexSpecular);
  if (VertexSpecular) ColorArray(Specular, G.Speculars, true);
  for (int U = G.Units - 1; U >= 0; --U) {
    G.Array(ArrTex0 + U, TexArray[U] != nullptr);
    if (TexArray[U]) {
      G.ClientUnit(U);
      glTexCoordPointer(2, GL_FLOAT, GLsizei(Stride), TexArray[U]);
    }
  }

  GLenum Mode = PrimitiveMode(Type);
  if (Indices)
    glDrawElements(Mode, GLsizei(IndexCount), GL_UNSIGNED_SHORT, Indices);
  else
    glDrawArrays(Mode, 0, GLsizei(VertexCount));

  // A material that followed the vertex colour keeps the last vertex's
  // colour in GL: apply the material again next time.
  if (Tracked) G.Sh.Material.Known = false;
}

void GlRenderer::Present() {
  if (!P->Fbo || !Window) return;
  DrawKept(true);
  Flush();
  OpenFrame();
  P->FrameOpen = false;
  if (!P->Direct) {
    GLuint Src = P->Resolved(Width, Height);
    int Ww = 0, Wh = 0;
    SDL_GL_GetDrawableSize(Window, &Ww, &Wh);
    int X, Y, W, H;
    Letterbox(Ww, Wh, Width, Height, X, Y, W, H);
    P->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, Ww, Wh);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    P->BindFramebuffer(GL_READ_FRAMEBUFFER, Src);
    // The offscreen target is stored bottom-up like every GL framebuffer,
    // so the blit keeps its orientation.
    P->BlitFramebuffer(0, 0, GLint(Width), GLint(Height), X, Wh - Y - H, X + W, Wh - Y, GL_COLOR_BUFFER_BIT,
                       (W == int(Width) && H == int(Height)) ? GL_NEAREST : GL_LINEAR);
    P->Sh.Viewport.Known = P->Sh.ColorMask.Known = false;
  } else if (!P->BackBuffer) {
    // A window without a back buffer has no swap that sends the frame on.
    glFlush();
  }
  P->LastInTarget = !P->Direct;
  std::swap(P->Log, P->LastLog);
  StartFrame();
  auto Seconds = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  const double Before = Seconds();
  SDL_GL_SwapWindow(Window);
  const double Now = Seconds();
  if (double Wait = Pace.AfterSwap(Now, Now - Before); Wait > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(Wait));
  // Drawing and reading go to the target again.
  if (!P->Direct) P->BindFramebuffer(GL_FRAMEBUFFER, P->Fbo);
}

bool GlRenderer::ReadBackBuffer(std::vector<uint32_t> &Pixels, UINT &W, UINT &H) {
  if (!P->Fbo) return false;
  DrawKept(false);
  Flush();
  std::vector<uint32_t> Raw(size_t(Width) * Height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Frames from now on stay in the target, where they can be read after
  // their present.
  ReadBackWanted = true;
  if (P->Direct) {
    // A frame drawn into the window's back buffer is gone once presented.
    if (P->BackBuffer && !P->FrameOpen) return false;
    P->BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, GLsizei(Width), GLsizei(Height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Raw.data());
  } else {
    P->BindFramebuffer(GL_READ_FRAMEBUFFER, P->Resolved(Width, Height));
    glReadPixels(0, 0, GLsizei(Width), GLsizei(Height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Raw.data());
  }
  P->BindFramebuffer(GL_FRAMEBUFFER, P->Direct ? 0 : P->Fbo);
  W = Width;
  H = Height;
  Pixels.resize(Raw.size());
  for (UINT y = 0; y < H; ++y)
    std::copy(Raw.begin() + size_t(H - 1 - y) * W, Raw.begin() + size_t(H - y) * W,
              Pixels.begin() + size_t(y) * W);
  return true;
}

} // namespace platform
