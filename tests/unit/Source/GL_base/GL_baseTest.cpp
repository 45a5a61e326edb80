/*
 * Tests the AESDK_OpenGL helpers on the live context set up by GLTest. Covered are resource
 * creation and when it is rebuilt, shader building and its error text, framebuffer status and
 * attachment, sampler binding, destruction, the start-up output and the host-message and file
 * helpers. The helpers below read state back from the driver, such as info logs, texture and
 * renderbuffer parameters and buffer contents. Expected texts and sizes are therefore what this
 * driver reports rather than fixed strings. GLCallLog records the OpenGL functions a call made, in
 * order, for the tests that check which objects are created or deleted; some cases are built only
 * off Windows.
 */
#include <glbinding/ContextInfo.h>
#include <glbinding/Meta.h>
#include <glbinding/Version.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "Shaders.h"

using namespace gl;
using namespace AESDK_OpenGL;

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    // Zeroed so that an object with no log reads as an empty string; the driver writes at most
    // sizeof(log) bytes, terminator included.
    char log[4096] = {};
    if (isProgram) {
        glGetProgramInfoLog(object, sizeof(log), nullptr, log);
    } else {
        glGetShaderInfoLog(object, sizeof(log), nullptr, log);
    }
    return log;
}

// The driver's own log for one shader text.
std::string CompileLog(GLenum type, const char* source) {
    // The expected log comes from the same driver as the one under test, because the wording of
    // compiler messages differs between drivers.
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    return log;
}

// The driver's own log for linking two texts that compile.
std::string LinkLog(const char* vertexSource, const char* fragmentSource) {
    const GLuint program = glCreateProgram();
    // The shaders are not checked after compiling; callers pass texts that compile, so only the
    // link can fail.
    const GLuint shaders[] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    const char* sources[] = {vertexSource, fragmentSource};
    for (int i = 0; i < 2; ++i) {
        glShaderSource(shaders[i], 1, &sources[i], nullptr);
        glCompileShader(shaders[i]);
        glAttachShader(program, shaders[i]);
    }
    glLinkProgram(program);
    std::string log = InfoLog(program, true);
    glDeleteProgram(program);
    glDeleteShader(shaders[0]);
    glDeleteShader(shaders[1]);
    return log;
}

// A vertex text with many errors, so that its log runs past the host's 255 characters.
std::string ManyErrorsVertexText() {
    std::string text = "\n#version 330\nin vec4 Position;\nvoid main()\n{\n";
    // Each of the 12 undeclared names gives its own error line, enough for the log to pass 255
    // characters, which the shader test asserts before using it.
    for (int i = 0; i < 12; ++i) {
        text += "    float value" + std::to_string(i) + " = vertex_only_undeclared_" + std::to_string(i) + ";\n";
    }
    return text + "    gl_Position = Position;\n}\n";
}

// The undeclared name appears only in this fragment text, so its log can be recognised by that
// name.
const char* const kFragmentOnlyError =
    "\n#version 330\nout vec4 colourOut;\nvoid main()\n{\n    colourOut = vec4(fragment_only_undeclared);\n}\n";
// Compiles, but a program needs a main function in every stage.
const char* const kFragmentWithoutMain =
    "\n#version 330\nout vec4 colourOut;\nvoid notMain()\n{\n    colourOut = vec4(1.0);\n}\n";

GLint TexLevelParameter(GLuint texture, GLenum name) {
    // Leaves the texture bound to GL_TEXTURE_2D, which later glGetTexParameteriv calls rely on.
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return value;
}

GLint RenderbufferParameter(GLuint renderbuffer, GLenum name) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    GLint value = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, name, &value);
    return value;
}

// Size, usage and content of an array buffer.
struct BufferContent {
    GLint size = 0;
    GLint usage = 0;
    std::vector<float> floats;
};

BufferContent ReadBuffer(GLuint buffer) {
    BufferContent content;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &content.size);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &content.usage);
    // The size is in bytes; 80 bytes give 20 floats.
    content.floats.resize(static_cast<std::size_t>(content.size) / sizeof(float));
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, content.size, content.floats.data());
    return content;
}

}  // namespace

TEST_F(GLTest, InitResourcesBuildsTheBufferSizedResources) {
    // 40 by 30 with the flag set; the later tests use 8 by 8.
    AESDK_OpenGL_InitResources(&in_data, &out_data, *mRenderData, 40, 30, true);
    const AESDK_OpenGL_EffectRenderData& rd = *mRenderData;
    EXPECT_EQ(rd.mBufferWidth, 40);
    EXPECT_EQ(rd.mBufferHeight, 30);
    EXPECT_TRUE(rd.mResourceFlag);
    // The new framebuffer stays bound, and the texture made last.
    EXPECT_EQ(GetInteger(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(rd.mFramebuffer));
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(rd.mOutputTexture));

    const BufferContent quad = ReadBuffer(rd.mQuadVBO);
    // 80 bytes are 4 vertices of 5 floats each.
    EXPECT_EQ(quad.size, 80);
    EXPECT_EQ(quad.usage, static_cast<GLint>(GL_DYNAMIC_DRAW));
    // Read as x, y, z, u, v per vertex: corners (0,0), (40,0), (0,30), (40,30) with UVs (0,0),
    // (1,0), (0,1), (1,1). The buffer is in pixels of the 40 by 30 size.
    const std::vector<float> corners = {0, 0, 0, 0, 0, 40, 0, 0, 1, 0, 0, 30, 0, 0, 1, 40, 30, 0, 1, 1};
    EXPECT_EQ(quad.floats, corners);
    const BufferContent spare = ReadBuffer(rd.mSpareVBO);
    EXPECT_EQ(spare.size, 80);
    EXPECT_EQ(spare.usage, static_cast<GLint>(GL_DYNAMIC_DRAW));
    EXPECT_NE(rd.mSpareVAO, 0u);
    EXPECT_NE(rd.mQuadVAO, 0u);

    for (const GLuint texture : {rd.mRenderTexture, rd.mOutputTexture}) {
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(TexLevelParameter(texture, GL_TEXTURE_WIDTH), 40);
        EXPECT_EQ(TexLevelParameter(texture, GL_TEXTURE_HEIGHT), 30);
        EXPECT_EQ(TexLevelParameter(texture, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(GL_RGBA32F));
        // glGetTexParameteriv reads the texture that TexLevelParameter just left bound.
        for (const auto& p :
             {std::make_pair(GL_TEXTURE_MAG_FILTER, GL_LINEAR), std::make_pair(GL_TEXTURE_MIN_FILTER, GL_LINEAR),
              std::make_pair(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE),
              std::make_pair(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)}) {
            GLint value = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, p.first, &value);
            EXPECT_EQ(value, static_cast<GLint>(p.second));
        }
    }
    EXPECT_EQ(RenderbufferParameter(rd.mStencilRenderbuffer, GL_RENDERBUFFER_WIDTH), 40);
    EXPECT_EQ(RenderbufferParameter(rd.mStencilRenderbuffer, GL_RENDERBUFFER_HEIGHT), 30);
    EXPECT_EQ(RenderbufferParameter(rd.mStencilRenderbuffer, GL_RENDERBUFFER_INTERNAL_FORMAT),
              static_cast<GLint>(GL_STENCIL_INDEX8));
    // A width of 0 means mRenderbuffer has no storage; glIsRenderbuffer is still true because the
    // name has been bound.
    EXPECT_EQ(RenderbufferParameter(rd.mRenderbuffer, GL_RENDERBUFFER_WIDTH), 0);
    EXPECT_TRUE(glIsRenderbuffer(rd.mRenderbuffer) == GL_TRUE);
}

TEST_F(GLTest, InitResourcesRebuildsOnlyForANewSize) {
    // The deletions, then the creations, of a rebuild for a new size, in call order.
    const std::vector<std::string> rebuilt = {"glDeleteFramebuffers", "glDeleteRenderbuffers", "glDeleteRenderbuffers",
                                              "glDeleteTextures",     "glDeleteTextures",      "glDeleteBuffers",
                                              "glDeleteVertexArrays", "glGenVertexArrays",     "glGenBuffers",
                                              "glGenFramebuffers",    "glGenRenderbuffers",    "glGenRenderbuffers",
                                              "glGenTextures",        "glGenTextures"};
    const struct {
        const char* name;
        unsigned short width, height;
        bool flag;
        std::vector<std::string> objectCalls;  // creations and deletions, in order
        bool unbinds;
    } cases[] = {
        {"same size and flag", 40, 30, true, {}, false},
        {"new width", 41, 30, true, rebuilt, true},
        {"new height", 40, 31, true, rebuilt, true},
        {"new flag", 40, 30, false, {}, true},
    };
    AESDK_OpenGL_EffectRenderData& rd = *mRenderData;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 40 by 30 with the flag set, so the second call differs from the
        // first only by the case's values.
        AESDK_OpenGL_InitResources(&in_data, &out_data, rd, 40, 30, true);
        // The programs and the spare vertex objects are not rebuilt for a new size or flag.
        const std::array<GLuint, 6> kept = {rd.mGradientProgram, rd.mTextureProgram, rd.mTextureAAProgram,
                                            rd.mOutputProgram,   rd.mSpareVAO,       rd.mSpareVBO};
        // Binding these first lets the case see whether the second call unbinds them.
        glBindTexture(GL_TEXTURE_2D, rd.mRenderTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, rd.mFramebuffer);
        const GLuint oldFramebuffer = rd.mFramebuffer;

        // The log starts after the first call, so it holds only the second call's functions.
        GLCallLog log;
        AESDK_OpenGL_InitResources(&in_data, &out_data, rd, c.width, c.height, c.flag);

        // Only creations and deletions are kept, in call order.
        EXPECT_EQ(log.Matching({"glGen", "glDelete", "glCreate"}), c.objectCalls);
        EXPECT_EQ((std::array<GLuint, 6>{rd.mGradientProgram, rd.mTextureProgram, rd.mTextureAAProgram,
                                         rd.mOutputProgram, rd.mSpareVAO, rd.mSpareVBO}),
                  kept);
        EXPECT_EQ(rd.mBufferWidth, c.width);
        EXPECT_EQ(rd.mBufferHeight, c.height);
        EXPECT_EQ(rd.mResourceFlag, c.flag);
        // Same size and flag: the call does nothing, and the framebuffer bound above stays bound.
        if (c.objectCalls.empty() && !c.unbinds) {
            EXPECT_TRUE(log.Names().empty());  // no OpenGL call at all
            EXPECT_EQ(GetInteger(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(oldFramebuffer));
        } else if (c.objectCalls.empty()) {
            EXPECT_EQ(log.Names(), (std::vector<std::string>{"glBindTexture", "glBindFramebuffer"}));
            EXPECT_EQ(GetInteger(GL_FRAMEBUFFER_BINDING), 0);
            EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
        } else {
            EXPECT_EQ(GetInteger(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(rd.mFramebuffer));
            EXPECT_EQ(TexLevelParameter(rd.mRenderTexture, GL_TEXTURE_WIDTH), c.width);
            EXPECT_EQ(TexLevelParameter(rd.mOutputTexture, GL_TEXTURE_HEIGHT), c.height);
            // Float 15 is the x of the last vertex, the buffer width.
            EXPECT_EQ(ReadBuffer(rd.mQuadVBO).floats[15], static_cast<float>(c.width));
        }
    }
}

TEST_F(GLTest, ABrokenShaderShowsItsLogAndThrowsShaderError) {
    const std::string manyErrors = ManyErrorsVertexText();
    const struct {
        const char* name;
        const char* vertex;
        const char* fragment;
        std::string expectedLog;
        const char* mentions;
    } cases[] = {
        {"vertex does not compile", manyErrors.c_str(), gTexFragStr, CompileLog(GL_VERTEX_SHADER, manyErrors.c_str()),
         "vertex_only_undeclared_0"},
        {"fragment does not compile", gPosUVVertStr, kFragmentOnlyError,
         CompileLog(GL_FRAGMENT_SHADER, kFragmentOnlyError), "fragment_only_undeclared"},
        {"program does not link", gPosUVVertStr, kFragmentWithoutMain, LinkLog(gPosUVVertStr, kFragmentWithoutMain),
         "main"},
    };
    // The first case's log is longer than 255 characters, so that case shows the cut.
    ASSERT_GT(cases[0].expectedLog.size(), 255u);  // the first case shows the cut
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.expectedLog.empty());
        // A fresh zeroed out per case, so its flags show exactly what the failure added.
        PF_OutData out{};
        GLCallLog log;
        try {
            AESDK_OpenGL_InitShader(&in_data, &out, c.vertex, c.fragment, {0, 1});
            ADD_FAILURE() << "no fault thrown";
        } catch (const AESDK_OpenGL_Fault& fault) {
            EXPECT_EQ(fault.GetErr(), AESDK_OpenGL_Err_Shader);
        }
        // The message is the driver's log cut to its first 255 characters.
        EXPECT_EQ(std::string(out.return_msg), c.expectedLog.substr(0, 255));
        EXPECT_NE(std::string(out.return_msg).find(c.mentions), std::string::npos);
        EXPECT_EQ(out.out_flags, PF_OutFlag_DISPLAY_ERROR_MESSAGE);
        // Nothing made on the way is left behind.
        EXPECT_EQ(log.Count("glCreateShader"), log.Count("glDeleteShader"));
        EXPECT_EQ(log.Count("glCreateProgram"), log.Count("glDeleteProgram"));
    }
}

TEST_F(GLTest, AttributeListBindsPositionUVsAndColor) {
    const struct {
        std::vector<unsigned int> attributes;
        long binds;
        bool positionAndUVsBound;
    } cases[] = {
        {{0, 1}, 2, true},
        {{3}, 0, false},
        {{0, 1, 2}, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.attributes));
        GLCallLog log;
        const GLuint program = AESDK_OpenGL_InitShader(&in_data, &out_data, gPosUVVertStr, gTexFragStr, c.attributes);
        ASSERT_NE(program, 0u);
        EXPECT_EQ(log.Count("glBindAttribLocation"), c.binds);
        if (c.positionAndUVsBound) {
            EXPECT_EQ(glGetAttribLocation(program, "Position"), 0);
            EXPECT_EQ(glGetAttribLocation(program, "UVs"), 1);
        }
        // A built program keeps no shader objects.
        GLint attached = -1;
        glGetProgramiv(program, GL_ATTACHED_SHADERS, &attached);
        // Shaders are detached once the program is built.
        EXPECT_EQ(attached, 0);
        EXPECT_EQ(log.Count("glCreateShader"), log.Count("glDeleteShader"));
        glDeleteProgram(program);
    }
    // Building successfully never adds a message flag.
    EXPECT_EQ(out_data.out_flags, 0);
}

TEST_F(GLTest, FramebufferStatusTexts) {
    AESDK_OpenGL_InitResources(&in_data, &out_data, *mRenderData, 8, 8, true);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    // A texture name bound but never given storage, which makes an incomplete attachment.
    GLuint imageless = 0;  // a texture name with no image
    glGenTextures(1, &imageless);
    glBindTexture(GL_TEXTURE_2D, imageless);
    const struct {
        const char* name;
        std::function<void()> bind;
        const char* text;
    } cases[] = {
        {"colour texture attached",
         [&] {
             glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
             glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mRenderData->mRenderTexture,
                                    0);
         },
         "OK"},
        {"texture without an image attached",
         [&] {
             glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
             glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, imageless, 0);
         },
         "Framebuffer incomplete, incomplete attachment!"},
        {"nothing attached",
         [&] {
             glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
             glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
         },
         "Framebuffer incomplete, missing attachment!"},
#ifndef _WIN32  // a WGL context always has its window's framebuffer
        {"default framebuffer of a context that has none (undefined)", [&] { glBindFramebuffer(GL_FRAMEBUFFER, 0); },
         "Unknown error!"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.bind();
        // CheckFramebufferStatus reports on the framebuffer currently bound.
        EXPECT_EQ(CheckFramebufferStatus(), c.text);
    }
    glDeleteTextures(1, &imageless);
    glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(GLTest, MakeReadyToRenderAttachesTheTargetOrThrowsForAnIncompleteFramebuffer) {
    AESDK_OpenGL_EffectRenderData& rd = *mRenderData;
    AESDK_OpenGL_InitResources(&in_data, &out_data, rd, 8, 8, true);
    GLuint other = 0;
    glGenFramebuffers(1, &other);
    GLuint imageless = 0;
    glGenTextures(1, &imageless);
    glBindTexture(GL_TEXTURE_2D, imageless);
    const struct {
        const char* name;
        GLuint texture;
        GLuint framebuffer;
        GLuint expectedBound;
        bool complete;
    } cases[] = {
        {"own framebuffer", rd.mRenderTexture, 0, rd.mFramebuffer, true},
        {"given framebuffer", rd.mOutputTexture, other, other, true},
        {"texture without an image", imageless, 0, rd.mFramebuffer, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PF_OutData out{};
        try {
            AESDK_OpenGL_MakeReadyToRender(rd, c.texture, c.framebuffer);
            EXPECT_TRUE(c.complete);
        } catch (const AESDK_OpenGL_Fault& fault) {
            EXPECT_FALSE(c.complete);
            EXPECT_EQ(fault.GetErr(), AESDK_OpenGL_Err_ResourcesLoad);
        }
        // Checked after the catch: the framebuffer is bound and the texture attached even when the
        // result is incomplete.
        EXPECT_EQ(GetInteger(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(c.expectedBound));
        GLint attached = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(attached, static_cast<GLint>(c.texture));
        // The first draw buffer is pointed at the colour attachment in every case.
        EXPECT_EQ(GetInteger(GL_DRAW_BUFFER0), static_cast<GLint>(GL_COLOR_ATTACHMENT0));
        EXPECT_EQ(out.out_flags, 0);  // no message for the host
    }
    glDeleteTextures(1, &imageless);
    glDeleteFramebuffers(1, &other);
}

TEST_F(GLTest, BindTextureToTargetPointsTheSamplerAtTheUnit) {
    AESDK_OpenGL_InitResources(&in_data, &out_data, *mRenderData, 8, 8, true);
    const GLuint program = mRenderData->mGradientProgram;
    glUseProgram(program);
    AESDK_OpenGL_BindTextureToTarget(program, static_cast<int>(mRenderData->mOutputTexture), "opacityRampTexture", 2);
    // The active unit is left at the one given, 2, with the texture bound there.
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE), static_cast<GLint>(GL_TEXTURE2));
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(mRenderData->mOutputTexture));
    GLint unit = -1;
    glGetUniformiv(program, glGetUniformLocation(program, "opacityRampTexture"), &unit);
    EXPECT_EQ(unit, 2);
    glUseProgram(0);
}

TEST_F(GLTest, DestructorDeletesEveryObjectInItsOwnContext) {
    AESDK_OpenGL_InitResources(&in_data, &out_data, *mRenderData, 8, 8, true);
    const AESDK_OpenGL_EffectRenderData& rd = *mRenderData;
    const std::vector<GLuint> textures = {rd.mRenderTexture, rd.mOutputTexture};
    const std::vector<GLuint> programs = {rd.mGradientProgram, rd.mTextureProgram, rd.mTextureAAProgram,
                                          rd.mOutputProgram};
    const std::vector<GLuint> buffers = {rd.mQuadVBO, rd.mSpareVBO};
    // Making the root current means the destructor has to switch to the render data's context
    // before deleting.
    mRoot->SetPluginContext();  // the destructor has to come back to its own context

    GLCallLog log;
    mRenderData.reset();
    // The expected deletions of the destructor, in order.
    EXPECT_EQ(log.Matching({"glDelete"}),
              (std::vector<std::string>{"glDeleteTextures", "glDeleteTextures", "glDeleteProgram", "glDeleteProgram",
                                        "glDeleteProgram", "glDeleteProgram", "glDeleteFramebuffers",
                                        "glDeleteRenderbuffers", "glDeleteRenderbuffers", "glDeleteBuffers",
                                        "glDeleteVertexArrays", "glDeleteBuffers", "glDeleteVertexArrays"}));

    // The shared objects are gone for the root too.
    mRoot->SetPluginContext();
    for (const GLuint t : textures) {
        EXPECT_FALSE(glIsTexture(t) == GL_TRUE);
    }
    for (const GLuint p : programs) {
        EXPECT_FALSE(glIsProgram(p) == GL_TRUE);
    }
    for (const GLuint b : buffers) {
        EXPECT_FALSE(glIsBuffer(b) == GL_TRUE);
    }
}

TEST_F(GLTest, StartupWritesTheDiagnostics) {
    std::ostringstream expected;
    // Built from glbinding's own queries of the current context, so the expected text needs no
    // fixed version strings.
    expected << "\nOpenGL Version:  " << glbinding::ContextInfo::version() << "\n"
             << "OpenGL Vendor:   " << glbinding::ContextInfo::vendor() << "\n"
             << "OpenGL Renderer: " << glbinding::ContextInfo::renderer() << "\n"
             << "OpenGL Revision: " << glbinding::Meta::glRevision() << " (gl.xml)\n\n";
    // A second render data sharing with the root, so that start-up runs again and writes its
    // diagnostics.
    AESDK_OpenGL_EffectRenderData another;
    ::testing::internal::CaptureStdout();
    AESDK_OpenGL_Startup(another, mRoot.get());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected.str());
}

#ifndef _WIN32  // the Windows build installs no error printer
TEST_F(GLTest, ACallThatLeavesAnErrorIsReportedOnStandardOutput) {
    GLuint never = 0;
    glGenTextures(1, &never);
    glDeleteTextures(1, &never);
    ::testing::internal::CaptureStdout();
    glBindTexture(GL_TEXTURE_2D, never);  // a deleted name: GL_INVALID_OPERATION in a core context
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Only the failing bind is reported; the bind of 0 that follows leaves no error.
    EXPECT_EQ(printed, "error: GL_INVALID_OPERATION\n");
    // The stream stays in hexadecimal.
    EXPECT_EQ(std::cout.flags() & std::ios::basefield, std::ios::hex);
    // The stream is put back to decimal so that later output is not printed in hexadecimal.
    std::cout << std::dec;
}

TEST_F(GLTest, ALaterStartupLeavesTheProcessWideCallbackAlone) {
    // Another thread's callback in place (the log stands for it) while a new context starts: the
    // start-up must not replace what other threads are calling through.
    GLCallLog log;
    AESDK_OpenGL_EffectRenderData another;
    ::testing::internal::CaptureStdout();
    AESDK_OpenGL_Startup(another, mRoot.get());
    ::testing::internal::GetCapturedStdout();
    glIsTexture(0);
    // One glIsTexture in the log shows that the log's callback is still installed after the
    // start-up.
    EXPECT_EQ(log.Count("glIsTexture"), 1);
}
#endif

TEST_F(HostTest, ShowMessageBoxWritesAtMost255Characters) {
    std::string numbered;
    // Repeating digits, 300 long, so the exact position of the cut can be seen.
    for (int i = 0; numbered.size() < 300; ++i) {
        numbered += std::to_string(i % 10);
    }
    const struct {
        const char* name;
        std::string message;
        std::string shown;
    } cases[] = {
        {"short", "Shader log", "Shader log"},
        {"255 characters", numbered.substr(0, 255), numbered.substr(0, 255)},
        {"300 characters", numbered, numbered.substr(0, 255)},
        {"a percent sign is text", "100% %s", "100% %s"},
    };
    PF_InData in = host.MakeInData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PF_OutData out{};
        // A flag set in advance shows that DISPLAY_ERROR_MESSAGE is added to the flags already
        // there.
        out.out_flags = PF_OutFlag_DEEP_COLOR_AWARE;
        ShowMessageBox(&in, &out, c.message);
        EXPECT_EQ(std::string(out.return_msg), c.shown);
        EXPECT_EQ(out.out_flags, PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_DISPLAY_ERROR_MESSAGE);
    }
}

TEST(ReportError, TextOfEveryCode) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "OK"},
        {1, "OS specific calls failed!"},
        {2, "OS specific unloading error!"},
        {3, "OpenGL resources failed to load!"},
        {4, "OpenGL resources failed to un-load!"},
        {5, "Appropriate OpenGL extensions not found!"},
        {6, "Shader Error!"},
        {7, "Unknown AESDK_OpenGL error!"},
        {8, "Unknown Error Code!"},
        {-1, "Unknown Error Code!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportError(static_cast<AESDK_OpenGL_Err>(c.code)), c.text) << c.code;
    }
}

TEST(ReadShaderFile, ReadsAWholeTextFileAndEchoesIt) {
    const std::string dir = ::testing::TempDir();
    const struct {
        const char* name;
        const char* content;  // null: no such file
        const char* printed;
    } cases[] = {
        {"missing.glsl", nullptr, ""},
        {"empty.glsl", "", "\n"},
        {"shader.glsl", "\n#version 330\nvoid main() {}\n", "\n#version 330\nvoid main() {}\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/lumispan_read_shader_" + c.name;
        // Removing first keeps a file left by an earlier run from changing the case.
        std::remove(path.c_str());
        if (c.content != nullptr) {
            std::FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.content, f);
            std::fclose(f);
        }
        ::testing::internal::CaptureStdout();
        char* text = ReadShaderFile(path);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
        if (c.content == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text), c.content);
        }
        // The text is released with delete[], which does nothing for the missing case's null.
        delete[] text;
        std::remove(path.c_str());
    }
}

#ifndef _WIN32
// A path that opens but has no size (here a pipe) would otherwise be read with a size of -1.
TEST(ReadShaderFile, SomethingWithoutASizeReadsAsNothing) {
    const std::string path = ::testing::TempDir() + "/lumispan_read_shader_pipe";
    ::unlink(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Holding both ends open keeps a later open of the pipe from waiting for a writer.
    const int bothEnds = ::open(path.c_str(), O_RDWR | O_NONBLOCK);  // so that opening it to read does not wait
    ASSERT_GE(bothEnds, 0);
    ::testing::internal::CaptureStdout();
    char* text = ReadShaderFile(path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // With no size to read, the call prints nothing and returns null.
    EXPECT_EQ(text, nullptr);
    delete[] text;
    ::close(bothEnds);
    ::unlink(path.c_str());
}
#endif
