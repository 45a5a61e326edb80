// The OpenGL bindings of contexts that glbinding tells apart, as it does on macOS.
//
// glbinding keeps one binding state (function entries and call-back mask) per context handle, the
// handle being what the platform gives for the current context. On macOS that is the CGL context,
// which differs for every context; on Linux it is the GLX context, which is none for every EGL
// context, so the rest of the suite shares one binding state between all contexts. This program
// answers glbinding's question the macOS way, with the stand-in's CGL context.
#include <OpenGL/OpenGL.h>
#include <glbinding/Binding.h>
#include <glbinding/CallbackMask.h>
#include <glbinding/ContextHandle.h>

#include <string>
#include <vector>

#include "GLTestSupport.h"

// Visible, so that the program's definition is the one glbinding calls.
extern "C" __attribute__((visibility("default"))) void* glXGetCurrentContext() { return CGLGetCurrentContext(); }

using namespace gl;
using namespace AESDK_OpenGL;

namespace {

// The functions whose call-back mask is not what the error printer needs: After on every function
// but glGetError, which the printer itself calls.
std::vector<std::string> WrongMasks() {
    std::vector<std::string> wrong;
    for (const glbinding::AbstractFunction* function : glbinding::Binding::functions()) {
        const bool isGetError = std::string(function->name()) == "glGetError";
        if (function->isEnabled(glbinding::CallbackMask::After) == isGetError) {
            wrong.emplace_back(function->name());
        }
    }
    return wrong;
}

}  // namespace

// One test only: a context made after another one was released may get the same handle, and
// glbinding would then hand it the earlier context's state.
TEST_F(GLTest, EveryContextStartedCarriesTheErrorPrinter) {
    mRoot->SetPluginContext();
    const glbinding::ContextHandle root = glbinding::getCurrentContext();
    mRenderData->SetPluginContext();
    const glbinding::ContextHandle render = glbinding::getCurrentContext();
    ASSERT_NE(root, render) << "glbinding must tell the two contexts apart";

    const struct {
        const char* name;
        AESDK_OpenGL_EffectCommonData& data;
    } cases[] = {
        {"the root context, started first", *mRoot},
        {"a render context, started after it", *mRenderData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.data.SetPluginContext();
        const std::vector<std::string> wrong = WrongMasks();
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " functions with the wrong mask, " << wrong.front() << " first";

        GLuint never = 0;
        glGenTextures(1, &never);
        glDeleteTextures(1, &never);
        ::testing::internal::CaptureStdout();
        glBindTexture(GL_TEXTURE_2D, never);  // a deleted name: GL_INVALID_OPERATION
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "error: GL_INVALID_OPERATION\n");
        std::cout << std::dec;
    }
}
