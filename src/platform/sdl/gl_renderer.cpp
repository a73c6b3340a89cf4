#include "platform/sdl/gl_renderer.h"
#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>

namespace platform {

// Framebuffer-object entry points, resolved at run time.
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
  // The target drawn into (multisampled or not) and its resolved copy.
  GLuint Fbo = 0, Color = 0, Depth = 0;
  GLuint ResolveFbo = 0, ResolveColor = 0;
  UINT Samples = 0;
  bool Loaded = false;

  template <typename T> void Load(T &F, const char *Name) { F = reinterpret_cast<T>(SDL_GL_GetProcAddress(Name)); }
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
    Loaded = GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferRenderbuffer &&
             GenRenderbuffers && DeleteRenderbuffers && BindRenderbuffer && RenderbufferStorageMultisample &&
             BlitFramebuffer && CheckFramebufferStatus;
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
  }
  // The framebuffer whose pixels are the finished frame.
  GLuint Resolved(UINT W, UINT H) {
    if (!Samples) return Fbo;
    BindFramebuffer(GL_READ_FRAMEBUFFER, Fbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, ResolveFbo);
    BlitFramebuffer(0, 0, GLint(W), GLint(H), 0, 0, GLint(W), GLint(H), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return ResolveFbo;
  }
};

GlRenderer::GlRenderer(SDL_Window *W) : P(new Impl), Window(W) { P->LoadAll(); }

GlRenderer::~GlRenderer() {
  P->Free();
  delete P;
}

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
  GLint MaxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &MaxSamples);
  if (Samples > UINT(MaxSamples)) Samples = UINT(MaxSamples);
  if (Samples < 2) Samples = 0;
  P->Free();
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
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | (Depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  return true;
}

uint32_t GlRenderer::CreateTexture() {
  GLuint T = 0;
  glGenTextures(1, &T);
  return T;
}

void GlRenderer::UploadTexture(uint32_t Handle, const IDirect3DTexture8 &Texture) {
  glBindTexture(GL_TEXTURE_2D, Handle);
  for (size_t L = 0; L < Texture.Levels.size(); ++L) {
    const auto &Lv = Texture.Levels[L];
    glTexImage2D(GL_TEXTURE_2D, GLint(L), GL_RGBA8, GLsizei(Lv.Width), GLsizei(Lv.Height), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, Lv.Pixels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(Texture.Levels.size()) - 1);
}

void GlRenderer::DestroyTexture(uint32_t Handle) {
  GLuint T = Handle;
  glDeleteTextures(1, &T);
}

void GlRenderer::Clear(DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil, const D3DVIEWPORT8 &V) {
  if (!P->Fbo) return;
  P->BindFramebuffer(GL_FRAMEBUFFER, P->Fbo);
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(V.X), GLint(Height) - GLint(V.Y + V.Height), GLsizei(V.Width), GLsizei(V.Height));
  GLbitfield Mask = 0;
  if (Flags & D3DCLEAR_TARGET) {
    glClearColor(((Color >> 16) & 0xFF) / 255.0f, ((Color >> 8) & 0xFF) / 255.0f, (Color & 0xFF) / 255.0f,
                 ((Color >> 24) & 0xFF) / 255.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Mask |= GL_COLOR_BUFFER_BIT;
  }
  if (Flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(Z);
    glDepthMask(GL_TRUE);
    Mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (Flags & D3DCLEAR_STENCIL) {
    glClearStencil(GLint(Stencil));
    Mask |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(Mask);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Draw(const DrawState &, D3DPRIMITIVETYPE, const uint8_t *, UINT, UINT, const uint16_t *, UINT) {
  // Fixed-function drawing is added with the renderer's draw path.
}

void GlRenderer::Present() {
  if (!P->Fbo || !Window) return;
  GLuint Src = P->Resolved(Width, Height);
  int Ww = 0, Wh = 0;
  SDL_GL_GetDrawableSize(Window, &Ww, &Wh);
  int X, Y, W, H;
  Letterbox(Ww, Wh, Width, Height, X, Y, W, H);
  P->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, Ww, Wh);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  P->BindFramebuffer(GL_READ_FRAMEBUFFER, Src);
  // The offscreen target is stored bottom-up like every GL framebuffer, so
  // the blit keeps its orientation.
  P->BlitFramebuffer(0, 0, GLint(Width), GLint(Height), X, Wh - Y - H, X + W, Wh - Y, GL_COLOR_BUFFER_BIT,
                     (W == int(Width) && H == int(Height)) ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(Window);
  P->BindFramebuffer(GL_FRAMEBUFFER, P->Fbo);
  glViewport(0, 0, GLsizei(Width), GLsizei(Height));
}

bool GlRenderer::ReadBackBuffer(std::vector<uint32_t> &Pixels, UINT &W, UINT &H) {
  if (!P->Fbo) return false;
  GLuint Src = P->Resolved(Width, Height);
  P->BindFramebuffer(GL_READ_FRAMEBUFFER, Src);
  std::vector<uint32_t> Raw(size_t(Width) * Height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, GLsizei(Width), GLsizei(Height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Raw.data());
  P->BindFramebuffer(GL_FRAMEBUFFER, P->Fbo);
  W = Width;
  H = Height;
  Pixels.resize(Raw.size());
  for (UINT y = 0; y < H; ++y)
    std::copy(Raw.begin() + size_t(H - 1 - y) * W, Raw.begin() + size_t(H - y) * W, Pixels.begin() + size_t(y) * W);
  return true;
}

} // namespace platform
