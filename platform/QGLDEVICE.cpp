#include "platform/QGLDEVICE.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <unordered_map>

#include "platform/QAPP.h"
#include "platform/QGLDEVICE_GLX.h"

namespace QEL {
namespace {

// Attribute slots shared by both vertex layouts.
constexpr GLuint ATTR_POS = 0, ATTR_COLOR = 1, ATTR_UV = 2, ATTR_SIZE = 3;

static_assert(sizeof(QS_VERTEX3) == 36);
constexpr size_t VERTEX_COLOR_OFFSET = 24, VERTEX_UV_OFFSET = 28;
constexpr size_t POINT_SIZE_OFFSET = 12, POINT_COLOR_OFFSET = 16;

const char* const VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
layout(location = 3) in float aSize;
uniform mat4 uMatrix;
uniform vec2 uPointRange;
out vec4 vColor;
out vec2 vUV;
void main() {
  gl_Position = uMatrix * vec4(aPos, 1.0);
  gl_PointSize = clamp(aSize, uPointRange.x, uPointRange.y);
  vColor = aColor;
  vUV = aUV;
}
)";

// Stage 0 combines texture x diffuse for colour and alpha; without a texture the diffuse colour stands.
const char* const FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uPointSprite;
out vec4 fragColor;
void main() {
  vec2 uv = uPointSprite ? gl_PointCoord : vUV;
  fragColor = uTextured ? texture(uTexture, uv) * vColor : vColor;
}
)";

// Puts the kept prefix back pixel for pixel: one triangle over the whole buffer, clipped by the scissor.
// Drawing it, rather than blitting, keeps the software renderer's scene going: a blit changes the
// framebuffer twice, and each change makes it finish all drawing so far on every thread.
const char* const COPY_VERTEX_SHADER = R"(#version 330 core
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const COPY_FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D uPrefix;
out vec4 fragColor;
void main() { fragColor = texelFetch(uPrefix, ivec2(gl_FragCoord.xy), 0); }
)";

GLenum sBlendFactor(int32_t value) {
  switch (static_cast<QE_BLEND>(value)) {
    case QE_BLEND::SRC_ALPHA: return GL_SRC_ALPHA;
    case QE_BLEND::INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case QE_BLEND::ONE: return GL_ONE;
  }
  return GL_ONE;
}

GLenum sStencilOp(int32_t value) {
  return static_cast<QE_STENCIL_OP>(value) == QE_STENCIL_OP::REPLACE ? GL_REPLACE : GL_KEEP;
}

GLint sWrap(int32_t value) {
  return static_cast<QE_ADDRESS>(value) == QE_ADDRESS::CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

GLuint sCompile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "OpenGL shader: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// A linked program of the two shaders; 0 when either fails.
GLuint sLink(const char* vertexSource, const char* fragmentSource) {
  GLuint vs = sCompile(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = sCompile(GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
  return program;
}

class QC_GL_DEVICE final : public QC_RENDER_DEVICE {
 public:
  explicit QC_GL_DEVICE(SDL_Window* window) : m_window(window) {}
  ~QC_GL_DEVICE() override;

  bool fCreate(const QS_PRESENT& present) override;
  bool fReset(const QS_PRESENT& present) override;
  // OpenGL contexts are never lost.
  QE_DEVICE_STATUS fTestCooperativeLevel() override { return QE_DEVICE_STATUS::READY; }
  // No anisotropic filtering: everything is drawn with an even footprint (uniform scale, turns about
  // the view axis), where it samples as linear filtering does, and software rasterisers pay several
  // times the cost of linear for it.
  QS_DEVICE_CAPS fGetCaps() const override { return {}; }
  QS_POINT fGetDesktopSize() override;
  std::vector<QS_DISPLAY_MODE> fGetDisplayModes() override;

  bool fBeginScene() override;
  void fEndScene() override {}
  void fPresent() override;
  void fPresentAreas(const std::vector<QS_SCISSOR>& areas) override;
  bool fScreenDamaged() override { return m_damaged.exchange(false); }
  bool fClear(uint32_t flags, QS_COLOR colour, float depth, uint8_t stencil) override;

  void fApplyState(QE_STATE state, int32_t value) override;
  void fSetTransform(QE_TRANSFORM kind, const QS_MATRIX4& matrix) override;
  // Nothing here draws lit geometry: the core profile has no fixed-function lighting.
  void fSetMaterial(const QS_MATERIAL&) override {}
  void fEnableLight(int, bool) override {}

  QH_TEXTURE fCreateTexture(int width, int height, QE_FORMAT format, const void* pixels) override;
  void fReleaseTexture(QH_TEXTURE texture) override;
  void* fLockTexture(QH_TEXTURE texture) override;
  bool fUnlockTexture(QH_TEXTURE texture) override;
  void fSetTexture(QH_TEXTURE texture) override;

  bool fCreateTarget(int width, int height, QH_TEXTURE* texture, QH_SURFACE* surface) override;
  void fReleaseSurface(QH_SURFACE surface) override;
  QH_SURFACE fGetBackBuffer() override { return 0; }
  QS_POINT fGetBackBufferSize() override;
  void fKeepFrame(bool on) override;
  void fSetScissor(const QS_SCISSOR* area) override;
  bool fKeepPrefix() override;
  void fRestorePrefix() override;
  void fSetRenderTarget(QH_SURFACE surface) override;

  void fDrawBatch(QE_PRIMITIVE primitive, const QS_VERTEX3* vertices, int vertexCount,
                  const uint16_t* indices, int indexCount, int primitiveCount) override;
  void fDrawPoints(const QS_POINT_VERTEX* points, int first, int count) override;

 private:
  struct TEXTURE_INFO {
    int width = 0;
    int height = 0;
    GLenum format = GL_RGBA;
    std::vector<uint8_t> locked;
  };
  struct TARGET_INFO {
    GLuint renderbuffer = 0;
    int width = 0;
    int height = 0;
  };

  bool sBuildProgram();
  void sBuildBuffers();
  void sDefaultStates();
  void sApplyFilters();
  void sApplyStencil();
  void sUpdateViewport();
  // The framebuffer that drawing to surface `m_framebuffer` goes to.
  GLuint sDrawFramebuffer() const { return m_framebuffer ? m_framebuffer : m_keptFramebuffer; }
  void sKeepFrameOfSize(int width, int height);
  void sReleaseKeptFrame();
  void sReleasePrefix();
  // A renderbuffer of that format and size, bound.
  GLuint sRenderbuffer(GLenum format, int width, int height);
  // A framebuffer over a colour texture (GL_TEXTURE_2D) or renderbuffer (GL_RENDERBUFFER) and a
  // depth-stencil renderbuffer (0: none); 0 when it is not complete. The drawing framebuffer stays bound.
  GLuint sFramebuffer(GLenum colourKind, GLuint colour, GLuint depthStencil);
  void sPrepareDraw(bool points);
  // Keeps one frame in flight: waits for the one before the frame just shown.
  void sPaceFrames();
  void sShowPart(const std::vector<QS_SCISSOR>& areas);
  // Drawing may be clipped to the part that changed.
  bool sKeeping() const { return m_keptFramebuffer || (m_keep && m_showsPart); }
  static int sWatchWindow(void* device, SDL_Event* event);

  SDL_Window* m_window;
  std::atomic<bool> m_damaged{true};
  GLsync m_lastFrame = nullptr;
  SDL_GLContext m_context = nullptr;
  float m_pointRange[2] = {1, 1};

  GLuint m_program = 0;
  GLuint m_copyProgram = 0, m_copyVao = 0;  // draws the prefix back
  GLint m_uMatrix = -1, m_uPointRange = -1, m_uTextured = -1, m_uPointSprite = -1;
  GLuint m_batchVao = 0, m_batchVbo = 0, m_batchIbo = 0;
  GLuint m_pointVao = 0, m_pointVbo = 0;
  GLuint m_sampler = 0;

  std::unordered_map<GLuint, TEXTURE_INFO> m_textures;
  std::unordered_map<GLuint, TARGET_INFO> m_targets;  // by framebuffer

  QS_MATRIX4 m_world, m_view, m_projection;
  bool m_matrixDirty = true;
  GLuint m_framebuffer = 0;
  // The kept frame: colour and depth-stencil renderbuffers; 0 when the window is drawn to straight, also
  // where the window shows part of its back buffer and so keeps its picture itself.
  bool m_keep = false;
  GLuint m_keptFramebuffer = 0, m_keptColour = 0, m_keptDepth = 0;
  int m_keptWidth = 0, m_keptHeight = 0;
  bool m_keptFresh = false;  // made anew since the last present: it holds no frame to redraw part of
  bool m_showsPart = false;   // the window can show part of its back buffer without a swap
  // The copy of a frame up to a draw: a colour texture the back buffer's size.
  GLuint m_prefixFramebuffer = 0, m_prefixTexture = 0;
  int m_prefixWidth = 0, m_prefixHeight = 0;
  int m_viewportWidth = 1, m_viewportHeight = 1;
  GLuint m_texture = 0;
  bool m_pointSprite = false;
  GLenum m_srcBlend = GL_ONE, m_destBlend = GL_ZERO;

  QE_FILTER m_minFilter = QE_FILTER::POINT, m_magFilter = QE_FILTER::POINT;
  GLenum m_stencilFunc = GL_ALWAYS;
  GLint m_stencilRef = 0;
  GLenum m_stencilFail = GL_KEEP, m_stencilPass = GL_KEEP;
};

QC_GL_DEVICE::~QC_GL_DEVICE() {
  if (!m_context) return;
  SDL_DelEventWatch(sWatchWindow, this);
  SDL_GL_MakeCurrent(m_window, m_context);
  if (m_lastFrame) glDeleteSync(m_lastFrame);
  for (auto& [texture, info] : m_textures) glDeleteTextures(1, &texture);
  sReleaseKeptFrame();
  sReleasePrefix();
  for (auto& [framebuffer, info] : m_targets) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &info.renderbuffer);
  }
  glDeleteSamplers(1, &m_sampler);
  GLuint buffers[] = {m_batchVbo, m_batchIbo, m_pointVbo};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {m_batchVao, m_pointVao, m_copyVao};
  glDeleteVertexArrays(3, arrays);
  glDeleteProgram(m_program);
  glDeleteProgram(m_copyProgram);
  SDL_GL_DeleteContext(m_context);
}

bool QC_GL_DEVICE::fCreate(const QS_PRESENT& present) {
  if (!m_window) return false;
  // Version and profile are read when the context is made, whoever made the window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  m_context = SDL_GL_CreateContext(m_window);
  if (!m_context) return false;
  if (SDL_GL_MakeCurrent(m_window, m_context) != 0 || epoxy_gl_version() < 33 || !sBuildProgram()) {
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    return false;
  }
  sBuildBuffers();

  glGetFloatv(GL_POINT_SIZE_RANGE, m_pointRange);
  m_pointRange[0] = std::max(1.0f, m_pointRange[0]);  // points are at least one pixel

  glGenSamplers(1, &m_sampler);
  glBindSampler(0, m_sampler);
  glActiveTexture(GL_TEXTURE0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glEnable(GL_PROGRAM_POINT_SIZE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // the engine never culls: mirrored sprites keep showing
  SDL_GL_SetSwapInterval(1);
  // GLX is asked only where SDL made a GLX context: on X11 unless told to use EGL.
  const char* driver = SDL_GetCurrentVideoDriver();
  m_showsPart = driver && SDL_strcmp(driver, "x11") == 0 && !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) &&
                fGlxCanShowPart();
  SDL_AddEventWatch(sWatchWindow, this);
  return fReset(present);
}

// Runs where SDL queues the event (the main thread's pump).
int QC_GL_DEVICE::sWatchWindow(void* device, SDL_Event* event) {
  auto* self = static_cast<QC_GL_DEVICE*>(device);
  if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(self->m_window)) return 1;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      self->m_damaged = true;
      break;
    default:
      break;
  }
  return 1;
}

// A window's swap waits for the display; SDL's offscreen one returns at once, and frames queued behind
// it would pile up in the driver without bound. Waiting for the frame before this one keeps one in
// flight while this one is drawn.
void QC_GL_DEVICE::fPresent() {
  if (m_keptFramebuffer) {
    glDisable(GL_SCISSOR_TEST);  // the copy is clipped too
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_keptFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_keptWidth, m_keptHeight, 0, 0, m_keptWidth, m_keptHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sDrawFramebuffer());
  }
  m_keptFresh = false;
  SDL_GL_SwapWindow(m_window);
  sPaceFrames();
}

void QC_GL_DEVICE::fPresentAreas(const std::vector<QS_SCISSOR>& areas) {
  if (!m_keep || !m_showsPart || m_keptFresh) return fPresent();
  sShowPart(areas);
}

// On a software renderer under X the copy of a whole frame to the window costs about as much as drawing
// a small change: what changed is drawn into the window's back buffer and only that is copied to the
// window, which keeps the rest of its picture. Each area is drawn whole, so the back buffer need keep
// nothing, and a whole frame is swapped as usual (which is also when the driver learns a new size).
void QC_GL_DEVICE::sShowPart(const std::vector<QS_SCISSOR>& areas) {
  fGlxShowPart(areas, m_keptHeight);
  sPaceFrames();
}

void QC_GL_DEVICE::sPaceFrames() {
  if (m_lastFrame) {
    glClientWaitSync(m_lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000);  // a second at most
    glDeleteSync(m_lastFrame);
  }
  m_lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool QC_GL_DEVICE::sBuildProgram() {
  m_program = sLink(VERTEX_SHADER, FRAGMENT_SHADER);
  m_copyProgram = sLink(COPY_VERTEX_SHADER, COPY_FRAGMENT_SHADER);
  if (!m_program || !m_copyProgram) return false;
  glUseProgram(m_copyProgram);
  glUniform1i(glGetUniformLocation(m_copyProgram, "uPrefix"), 0);
  m_uMatrix = glGetUniformLocation(m_program, "uMatrix");
  m_uPointRange = glGetUniformLocation(m_program, "uPointRange");
  m_uTextured = glGetUniformLocation(m_program, "uTextured");
  m_uPointSprite = glGetUniformLocation(m_program, "uPointSprite");
  glUseProgram(m_program);
  glUniform1i(glGetUniformLocation(m_program, "uTexture"), 0);
  return true;
}

void QC_GL_DEVICE::sBuildBuffers() {
  // Batch vertices: position, normal (unused), BGRA colour bytes, texture coordinates.
  glGenVertexArrays(1, &m_batchVao);
  glGenBuffers(1, &m_batchVbo);
  glGenBuffers(1, &m_batchIbo);
  glBindVertexArray(m_batchVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_batchVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_batchIbo);
  glEnableVertexAttribArray(ATTR_POS);
  glVertexAttribPointer(ATTR_POS, 3, GL_FLOAT, GL_FALSE, sizeof(QS_VERTEX3), nullptr);
  glEnableVertexAttribArray(ATTR_COLOR);
  glVertexAttribPointer(ATTR_COLOR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QS_VERTEX3),
                        reinterpret_cast<const void*>(VERTEX_COLOR_OFFSET));
  glEnableVertexAttribArray(ATTR_UV);
  glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(QS_VERTEX3),
                        reinterpret_cast<const void*>(VERTEX_UV_OFFSET));

  // Point vertices: position, size in pixels, BGRA colour bytes.
  glGenVertexArrays(1, &m_pointVao);
  glGenBuffers(1, &m_pointVbo);
  glBindVertexArray(m_pointVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_pointVbo);
  glEnableVertexAttribArray(ATTR_POS);
  glVertexAttribPointer(ATTR_POS, 3, GL_FLOAT, GL_FALSE, sizeof(QS_POINT_VERTEX), nullptr);
  glEnableVertexAttribArray(ATTR_SIZE);
  glVertexAttribPointer(ATTR_SIZE, 1, GL_FLOAT, GL_FALSE, sizeof(QS_POINT_VERTEX),
                        reinterpret_cast<const void*>(POINT_SIZE_OFFSET));
  glEnableVertexAttribArray(ATTR_COLOR);
  glVertexAttribPointer(ATTR_COLOR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QS_POINT_VERTEX),
                        reinterpret_cast<const void*>(POINT_COLOR_OFFSET));
  glBindVertexArray(0);

  // The prefix copy reads no attributes, but a core context draws only with an array object bound.
  glGenVertexArrays(1, &m_copyVao);

  // Attributes a layout lacks read these: batch points are one pixel, points carry no coordinates.
  glVertexAttrib1f(ATTR_SIZE, 1.0f);
  glVertexAttrib2f(ATTR_UV, 0.0f, 0.0f);
}

bool QC_GL_DEVICE::fReset(const QS_PRESENT&) {
  if (!m_context) return false;
  // The window has its size from the window service; the back buffer is its whole drawable.
  fSetRenderTarget(0);
  sDefaultStates();
  return true;
}

void QC_GL_DEVICE::sDefaultStates() {
  m_minFilter = m_magFilter = QE_FILTER::POINT;
  sApplyFilters();
  glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_R, GL_REPEAT);
  m_pointSprite = false;
  glDisable(GL_STENCIL_TEST);
  m_stencilFunc = GL_ALWAYS;
  m_stencilRef = 0;
  m_stencilFail = m_stencilPass = GL_KEEP;
  sApplyStencil();
}

QS_POINT QC_GL_DEVICE::fGetDesktopSize() { return QC_APP::fGetSystemResolution(); }

std::vector<QS_DISPLAY_MODE> QC_GL_DEVICE::fGetDisplayModes() {
  std::vector<QS_DISPLAY_MODE> modes;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (SDL_BYTESPERPIXEL(mode.format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(mode.format))
      modes.push_back({mode.w, mode.h, mode.refresh_rate});
  }
  return modes;
}

bool QC_GL_DEVICE::fBeginScene() {
  if (!m_context) return false;
  if (m_framebuffer == 0) sUpdateViewport();  // the window may have been resized since
  if (m_keptFresh) glDisable(GL_SCISSOR_TEST);  // a new kept frame is drawn whole
  return true;
}

QS_POINT QC_GL_DEVICE::fGetBackBufferSize() {
  QS_POINT size;
  SDL_GL_GetDrawableSize(m_window, &size.x, &size.y);
  return size;
}

void QC_GL_DEVICE::fKeepFrame(bool on) {
  if (!m_context || on == m_keep) return;
  m_keep = on;
  m_keptFresh = on;
  if (!on) sReleaseKeptFrame();
  sUpdateViewport();  // makes the kept frame and binds it, or binds the window again
}

void QC_GL_DEVICE::fSetScissor(const QS_SCISSOR* area) {
  if (!m_context) return;
  if (!area || !sKeeping() || m_keptFresh) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  int width = 1, height = 1;
  SDL_GL_GetDrawableSize(m_window, &width, &height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(area->left, height - area->bottom, std::max(area->right - area->left, 0),
            std::max(area->bottom - area->top, 0));
}

void QC_GL_DEVICE::sKeepFrameOfSize(int width, int height) {
  if (m_showsPart) {
    if (width != m_keptWidth || height != m_keptHeight) m_keptFresh = true;
    m_keptWidth = width;
    m_keptHeight = height;
    return;
  }
  if (m_keptFramebuffer && width == m_keptWidth && height == m_keptHeight) return;
  sReleaseKeptFrame();
  m_keptColour = sRenderbuffer(GL_RGBA8, width, height);
  m_keptDepth = sRenderbuffer(GL_DEPTH24_STENCIL8, width, height);
  m_keptFramebuffer = sFramebuffer(GL_RENDERBUFFER, m_keptColour, m_keptDepth);
  if (!m_keptFramebuffer) {
    sReleaseKeptFrame();  // the window is drawn to straight
    return;
  }
  m_keptWidth = width;
  m_keptHeight = height;
  m_keptFresh = true;
}

bool QC_GL_DEVICE::fKeepPrefix() {
  if (!m_context || m_framebuffer || !sKeeping() || m_keptWidth <= 0 || m_keptHeight <= 0) return false;
  if (!m_prefixFramebuffer || m_prefixWidth != m_keptWidth || m_prefixHeight != m_keptHeight) {
    sReleasePrefix();
    glGenTextures(1, &m_prefixTexture);
    glBindTexture(GL_TEXTURE_2D, m_prefixTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_keptWidth, m_keptHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);  // complete under any sampler's filter
    glBindTexture(GL_TEXTURE_2D, m_texture);
    m_prefixFramebuffer = sFramebuffer(GL_TEXTURE_2D, m_prefixTexture, 0);
    if (!m_prefixFramebuffer) {
      sReleasePrefix();
      return false;
    }
    m_prefixWidth = m_keptWidth;
    m_prefixHeight = m_keptHeight;
  }
  // The whole buffer, whatever the scissor holds.
  const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sDrawFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_prefixFramebuffer);
  glBlitFramebuffer(0, 0, m_keptWidth, m_keptHeight, 0, 0, m_keptWidth, m_keptHeight, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, sDrawFramebuffer());
  if (scissored) glEnable(GL_SCISSOR_TEST);
  return true;
}

void QC_GL_DEVICE::fRestorePrefix() {
  if (!m_prefixFramebuffer || m_framebuffer || m_prefixWidth != m_keptWidth || m_prefixHeight != m_keptHeight)
    return;
  // Every colour as it was kept, alpha too: nothing blends, tests or writes depth and stencil.
  const GLenum tests[] = {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST};
  GLboolean was[3];
  for (int i = 0; i < 3; ++i) {
    was[i] = glIsEnabled(tests[i]);
    glDisable(tests[i]);
  }
  glUseProgram(m_copyProgram);
  glBindTexture(GL_TEXTURE_2D, m_prefixTexture);
  glBindVertexArray(m_copyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  for (int i = 0; i < 3; ++i)
    if (was[i]) glEnable(tests[i]);
}

GLuint QC_GL_DEVICE::sRenderbuffer(GLenum format, int width, int height) {
  GLuint renderbuffer = 0;
  glGenRenderbuffers(1, &renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return renderbuffer;
}

GLuint QC_GL_DEVICE::sFramebuffer(GLenum colourKind, GLuint colour, GLuint depthStencil) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (colourKind == GL_TEXTURE_2D)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  else
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  if (depthStencil)
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, sDrawFramebuffer());
  if (!complete) glDeleteFramebuffers(1, &framebuffer);
  return complete ? framebuffer : 0;
}

void QC_GL_DEVICE::sReleasePrefix() {
  glDeleteFramebuffers(1, &m_prefixFramebuffer);
  glDeleteTextures(1, &m_prefixTexture);
  m_prefixFramebuffer = m_prefixTexture = 0;
}

void QC_GL_DEVICE::sReleaseKeptFrame() {
  glDeleteFramebuffers(1, &m_keptFramebuffer);
  GLuint buffers[] = {m_keptColour, m_keptDepth};
  glDeleteRenderbuffers(2, buffers);
  m_keptFramebuffer = m_keptColour = m_keptDepth = 0;
}

bool QC_GL_DEVICE::fClear(uint32_t flags, QS_COLOR colour, float depth, uint8_t stencil) {
  if (!m_context) return false;
  const uint32_t argb = colour;
  GLbitfield mask = 0;
  if (flags & CLEAR_TARGET) {
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 (argb >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & CLEAR_DEPTH) {
    glClearDepth(depth);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & CLEAR_STENCIL) {
    glClearStencil(stencil);
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(mask);
  return true;
}

void QC_GL_DEVICE::fApplyState(QE_STATE state, int32_t value) {
  switch (state) {
    case QE_STATE::ALPHA_BLEND:
      value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      break;
    case QE_STATE::SRC_BLEND:
      m_srcBlend = sBlendFactor(value);
      glBlendFunc(m_srcBlend, m_destBlend);  // alpha takes the same factors
      break;
    case QE_STATE::DEST_BLEND:
      m_destBlend = sBlendFactor(value);
      glBlendFunc(m_srcBlend, m_destBlend);
      break;
    case QE_STATE::DEPTH_TEST:
      value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      break;
    case QE_STATE::LIGHTING:
    case QE_STATE::NORMALIZE_NORMALS:
    case QE_STATE::SPECULAR:
      break;  // no fixed-function lighting in the core profile
    case QE_STATE::POINT_SPRITE:
      m_pointSprite = value != 0;
      break;
    case QE_STATE::STENCIL_ENABLE:
      value ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
      break;
    case QE_STATE::STENCIL_FUNC:
      m_stencilFunc = static_cast<QE_COMPARE>(value) == QE_COMPARE::LESS ? GL_LESS : GL_ALWAYS;
      sApplyStencil();
      break;
    case QE_STATE::STENCIL_REF:
      m_stencilRef = value & 0xFF;
      sApplyStencil();
      break;
    case QE_STATE::STENCIL_PASS:
      m_stencilPass = sStencilOp(value);
      sApplyStencil();
      break;
    case QE_STATE::STENCIL_FAIL:
      m_stencilFail = sStencilOp(value);
      sApplyStencil();
      break;
    case QE_STATE::MAG_FILTER:
      m_magFilter = static_cast<QE_FILTER>(value);
      sApplyFilters();
      break;
    case QE_STATE::MIN_FILTER:
      m_minFilter = static_cast<QE_FILTER>(value);
      sApplyFilters();
      break;
    case QE_STATE::MAX_ANISOTROPY:
      break;  // no anisotropic filtering (fGetCaps)
    case QE_STATE::ADDRESS_U:
      glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, sWrap(value));
      break;
    case QE_STATE::ADDRESS_V:
      glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, sWrap(value));
      break;
    case QE_STATE::ADDRESS_W:
      glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_R, sWrap(value));
      break;
  }
}

// No mipmaps: one level per texture, so minification never asks for a mip filter.
void QC_GL_DEVICE::sApplyFilters() {
  auto filter = [](QE_FILTER f) { return f == QE_FILTER::POINT ? GL_NEAREST : GL_LINEAR; };
  glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, filter(m_minFilter));
  glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, filter(m_magFilter));
}

void QC_GL_DEVICE::sApplyStencil() {
  glStencilFunc(m_stencilFunc, m_stencilRef, 0xFF);
  glStencilOp(m_stencilFail, GL_KEEP, m_stencilPass);
}

void QC_GL_DEVICE::fSetTransform(QE_TRANSFORM kind, const QS_MATRIX4& matrix) {
  switch (kind) {
    case QE_TRANSFORM::WORLD: m_world = matrix; break;
    case QE_TRANSFORM::VIEW: m_view = matrix; break;
    case QE_TRANSFORM::PROJECTION: m_projection = matrix; break;
  }
  m_matrixDirty = true;
}

QH_TEXTURE QC_GL_DEVICE::fCreateTexture(int width, int height, QE_FORMAT format, const void* pixels) {
  if (!m_context || width <= 0 || height <= 0) return 0;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (width > largest || height > largest) return 0;
  const GLenum layout = format == QE_FORMAT::ARGB ? GL_BGRA : GL_RGBA;
  std::vector<uint8_t> clear;
  if (!pixels) {
    clear.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    pixels = clear.data();
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, layout, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  m_textures[texture] = {width, height, layout, {}};
  return texture;
}

void QC_GL_DEVICE::fReleaseTexture(QH_TEXTURE texture) {
  if (!m_textures.erase(texture)) return;
  glDeleteTextures(1, &texture);
  if (m_texture == texture) m_texture = 0;
}

void* QC_GL_DEVICE::fLockTexture(QH_TEXTURE texture) {
  auto it = m_textures.find(texture);
  if (it == m_textures.end()) return nullptr;
  TEXTURE_INFO& info = it->second;
  info.locked.resize(static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, 0, info.format, GL_UNSIGNED_BYTE, info.locked.data());
  glBindTexture(GL_TEXTURE_2D, m_texture);
  return info.locked.data();
}

bool QC_GL_DEVICE::fUnlockTexture(QH_TEXTURE texture) {
  auto it = m_textures.find(texture);
  if (it == m_textures.end() || it->second.locked.empty()) return false;
  TEXTURE_INFO& info = it->second;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, info.width, info.height, info.format, GL_UNSIGNED_BYTE,
                  info.locked.data());
  glBindTexture(GL_TEXTURE_2D, m_texture);
  std::vector<uint8_t>().swap(info.locked);
  return true;
}

void QC_GL_DEVICE::fSetTexture(QH_TEXTURE texture) {
  if (texture && !m_textures.count(texture)) texture = 0;
  m_texture = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

bool QC_GL_DEVICE::fCreateTarget(int width, int height, QH_TEXTURE* texture, QH_SURFACE* surface) {
  QH_TEXTURE colour = fCreateTexture(width, height, QE_FORMAT::ABGR, nullptr);
  if (!colour) return false;
  const GLuint renderbuffer = sRenderbuffer(GL_DEPTH24_STENCIL8, width, height);
  const GLuint framebuffer = sFramebuffer(GL_TEXTURE_2D, colour, renderbuffer);
  if (!framebuffer) {
    glDeleteRenderbuffers(1, &renderbuffer);
    fReleaseTexture(colour);
    return false;
  }
  m_targets[framebuffer] = {renderbuffer, width, height};
  *texture = colour;
  *surface = framebuffer;
  return true;
}

void QC_GL_DEVICE::fReleaseSurface(QH_SURFACE surface) {
  auto it = m_targets.find(surface);
  if (it == m_targets.end()) return;
  if (m_framebuffer == surface) fSetRenderTarget(0);
  glDeleteFramebuffers(1, &surface);
  glDeleteRenderbuffers(1, &it->second.renderbuffer);
  m_targets.erase(it);
}

void QC_GL_DEVICE::fSetRenderTarget(QH_SURFACE surface) {
  if (surface && !m_targets.count(surface)) return;
  m_framebuffer = surface;
  // Targets are drawn upside down (see sPrepareDraw), so their point sprites start at the lower left.
  glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, surface ? GL_LOWER_LEFT : GL_UPPER_LEFT);
  sUpdateViewport();
}

void QC_GL_DEVICE::sUpdateViewport() {
  int width = 1, height = 1;
  if (m_framebuffer) {
    const TARGET_INFO& target = m_targets[m_framebuffer];
    width = target.width;
    height = target.height;
  } else {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!m_framebuffer && m_keep) sKeepFrameOfSize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sDrawFramebuffer());
  if (width != m_viewportWidth || height != m_viewportHeight) m_matrixDirty = true;
  m_viewportWidth = width;
  m_viewportHeight = height;
  glViewport(0, 0, width, height);
}

void QC_GL_DEVICE::sPrepareDraw(bool points) {
  glUseProgram(m_program);
  if (m_matrixDirty) {
    // Clip-space depth from [0, w] to [-w, w].
    QS_MATRIX4 depth;
    depth(2, 2) = 2;
    depth(3, 2) = -1;
    // Pixel centres sit on whole coordinates, half a pixel left of and above OpenGL's. The shift is
    // a 256th short of half a pixel so that an edge on whole coordinates never lies exactly on a
    // centre: the top and left edges take their pixels, the bottom and right ones do not, whatever
    // the rasteriser does with ties. A target is drawn upside down so that its first texel row is
    // the picture's top row, as in a loaded image.
    constexpr float SHIFT = 2 * (0.5f - 1.0f / 256);  // in normalised units per pixel
    const bool flip = m_framebuffer != 0;
    QS_MATRIX4 pixel;
    pixel(1, 1) = flip ? -1.0f : 1.0f;
    pixel(3, 0) = SHIFT / static_cast<float>(m_viewportWidth);
    pixel(3, 1) = (flip ? SHIFT : -SHIFT) / static_cast<float>(m_viewportHeight);
    // A * B applies B first: world, view, projection, depth, pixel.
    const QS_MATRIX4 total = pixel * depth * m_projection * m_view * m_world;
    glUniformMatrix4fv(m_uMatrix, 1, GL_FALSE, static_cast<const float*>(total));
    glUniform2f(m_uPointRange, m_pointRange[0], m_pointRange[1]);
    m_matrixDirty = false;
  }
  glUniform1i(m_uTextured, m_texture != 0);
  glUniform1i(m_uPointSprite, points && m_pointSprite);
}

void QC_GL_DEVICE::fDrawBatch(QE_PRIMITIVE primitive, const QS_VERTEX3* vertices, int vertexCount,
                              const uint16_t* indices, int indexCount, int primitiveCount) {
  if (!m_context || primitiveCount <= 0 || vertexCount <= 0) return;
  vertexCount = std::min(vertexCount, BATCH_CAPACITY);
  sPrepareDraw(primitive == QE_PRIMITIVE::POINTS);
  GLenum mode = GL_TRIANGLES;
  int perPrimitive = 3;
  if (primitive == QE_PRIMITIVE::LINES) mode = GL_LINES, perPrimitive = 2;
  if (primitive == QE_PRIMITIVE::POINTS) mode = GL_POINTS, perPrimitive = 1;

  glBindVertexArray(m_batchVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_batchVbo);
  // A fresh store for every flush: the draw never waits for the previous one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(QS_VERTEX3)), vertices,
               GL_STREAM_DRAW);
  if (indices && indexCount > 0) {
    indexCount = std::min(indexCount, BATCH_INDEX_CAPACITY);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)), indices,
                 GL_STREAM_DRAW);
    glDrawRangeElements(mode, 0, static_cast<GLuint>(vertexCount - 1),
                        std::min(primitiveCount * perPrimitive, indexCount), GL_UNSIGNED_SHORT, nullptr);
  } else {
    glDrawArrays(mode, 0, std::min(primitiveCount * perPrimitive, vertexCount));
  }
  glBindVertexArray(0);
}

void QC_GL_DEVICE::fDrawPoints(const QS_POINT_VERTEX* points, int first, int count) {
  if (!m_context || count <= 0 || first < 0 || first + count > POINT_CAPACITY) return;
  sPrepareDraw(true);
  glBindVertexArray(m_pointVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_pointVbo);
  // A fresh store for every draw, as for batches: mapping a store the pending drawing reads makes the
  // software renderer finish that drawing first, and a frame drawn in part draws the same points again.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(QS_POINT_VERTEX)), points, GL_STREAM_DRAW);
  glDrawArrays(GL_POINTS, 0, count);
  glBindVertexArray(0);
}

}  // namespace

std::unique_ptr<QC_RENDER_DEVICE> fCreateGlDevice(SDL_Window* window) {
  if (!window) return nullptr;
  return std::make_unique<QC_GL_DEVICE>(window);
}

}  // namespace QEL
