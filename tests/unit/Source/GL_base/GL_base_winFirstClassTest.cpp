// The window classes of a process count from 0: a program of its own, so that no other test has
// made a class before.
#include <gtest/gtest.h>

#include "GL_base.h"

TEST(WGLContexts, TheFirstClassOfAProcessHasTheSuffix0) {
    AESDK_OpenGL::SaveRestoreOGLContext guard;
    AESDK_OpenGL::AESDK_OpenGL_EffectCommonData root;
    AESDK_OpenGL::AESDK_OpenGL_Startup(root, nullptr);
    EXPECT_EQ(root.mWindowClassName, "AESDK_OpenGL_Lumispan_Win_Class0");
    AESDK_OpenGL::AESDK_OpenGL_EffectRenderData renderData;
    AESDK_OpenGL::AESDK_OpenGL_Startup(renderData, &root);
    EXPECT_EQ(renderData.mWindowClassName, "AESDK_OpenGL_Lumispan_Win_Class1");
}
