// The Windows context code (AESDK_OpenGL_Startup, SetPluginContext, SaveRestoreOGLContext and the
// release of windows, classes and contexts) on WGL, here Wine with Mesa.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "GLTestSupport.h"

using namespace gl;
using namespace AESDK_OpenGL;

namespace {

const std::string kClassPrefix = "AESDK_OpenGL_Lumispan_Win_Class";

bool ClassRegistered(const std::string& name) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExA(GetModuleHandleA(nullptr), name.c_str(), &info) != 0;
}

// The number after the prefix, -1 for a name of another form.
int Suffix(const std::string& className) {
    if (className.compare(0, kClassPrefix.size(), kClassPrefix) != 0 || className.size() == kClassPrefix.size() ||
        className.find_first_not_of("0123456789", kClassPrefix.size()) != std::string::npos) {
        return -1;
    }
    return std::stoi(className.substr(kClassPrefix.size()));
}

std::string ClassName(int suffix) { return kClassPrefix + std::to_string(suffix); }

// A window of this thread of the class (FindWindow would also see other processes' windows, whose
// classes count from 0 as well).
HWND FindThreadWindow(const std::string& className) {
    struct Search {
        const std::string& name;
        HWND found;
    } search{className, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char name[256] = {};
            if (GetClassNameA(window, name, sizeof(name)) != 0 && s->name == name) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Dispatches every message waiting for this thread's windows, as a host's message loop would.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

// A started root that the test thread holds, with the thread's earlier context put back.
std::unique_ptr<AESDK_OpenGL_EffectCommonData> StartRoot() {
    SaveRestoreOGLContext guard;
    auto root = std::make_unique<AESDK_OpenGL_EffectCommonData>();
    AESDK_OpenGL_Startup(*root, nullptr);
    return root;
}

// A 1 by 1 RGBA8 texture made in the current context.
GLuint MakeTexel(std::array<std::uint8_t, 4> texel) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GL_RGBA8), 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glFinish();
    return texture;
}

std::array<std::uint8_t, 4> ReadTexel(GLuint texture) {
    std::array<std::uint8_t, 4> texel{};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texel;
}

}  // namespace

TEST_F(GLTest, EachContextHasAHiddenWindowOfAClassOfItsOwn) {
    const int rootSuffix = Suffix(mRoot->mWindowClassName);
    ASSERT_GE(rootSuffix, 0) << mRoot->mWindowClassName;
    EXPECT_EQ(mRenderData->mWindowClassName, ClassName(rootSuffix + 1));

    for (const AESDK_OpenGL_EffectCommonData* data :
         {mRoot.get(), static_cast<AESDK_OpenGL_EffectCommonData*>(mRenderData.get())}) {
        SCOPED_TRACE(data->mWindowClassName);
        char className[256] = {};
        GetClassNameA(data->mHWnd, className, sizeof(className));
        EXPECT_EQ(className, data->mWindowClassName);
        char title[256] = {};
        GetWindowTextA(data->mHWnd, title, sizeof(title));
        EXPECT_STREQ(title, "OpenGL-using FBOs in AE");
        EXPECT_FALSE(IsWindowVisible(data->mHWnd));
        EXPECT_EQ(GetWindowLongA(data->mHWnd, GWL_EXSTYLE) & 0x40100, 0x40100);  // app window, window edge
        EXPECT_EQ(GetWindowThreadProcessId(data->mHWnd, nullptr), GetCurrentThreadId());
        EXPECT_EQ(WindowFromDC(data->mHDC), data->mHWnd);
        ASSERT_NE(data->mHGLRC, nullptr);

        WNDCLASSEXA info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), data->mWindowClassName.c_str(), &info));
        EXPECT_EQ(info.style, static_cast<UINT>(CS_VREDRAW | CS_HREDRAW));
        EXPECT_EQ(info.lpfnWndProc, DefWindowProcA);
        EXPECT_EQ(info.hCursor, LoadCursorA(nullptr, IDC_ARROW));
        EXPECT_EQ(info.hbrBackground, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

        PIXELFORMATDESCRIPTOR format{};
        ASSERT_NE(DescribePixelFormat(data->mHDC, GetPixelFormat(data->mHDC), sizeof(format), &format), 0);
        EXPECT_EQ(format.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL),
                  static_cast<DWORD>(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL));
        EXPECT_EQ(format.iPixelType, PFD_TYPE_RGBA);

        EXPECT_FALSE(data->mExtensions.empty());
        EXPECT_GT(data->mMaxTextureSize, 0);
        EXPECT_GT(data->mMaxArrayTextureLayers, 0);
    }
}

// Each switch re-points the binding: objects made in one context are seen from the other, and
// each context reads its own state.
TEST_F(GLTest, TheRenderContextIsVersion33AndSharesTheRootsObjects) {
    EXPECT_EQ(wglGetCurrentContext(), mRenderData->mHGLRC);
    EXPECT_EQ(wglGetCurrentDC(), mRenderData->mHDC);
    EXPECT_GE(GetInteger(GL_MAJOR_VERSION) * 10 + GetInteger(GL_MINOR_VERSION), 33);
    const GLuint fromRender = MakeTexel({10, 20, 30, 40});
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);

    mRoot->SetPluginContext();
    EXPECT_EQ(wglGetCurrentContext(), mRoot->mHGLRC);
    EXPECT_EQ(wglGetCurrentDC(), mRoot->mHDC);
    EXPECT_EQ(ReadTexel(fromRender), (std::array<std::uint8_t, 4>{10, 20, 30, 40}));
    const GLuint fromRoot = MakeTexel({1, 2, 3, 4});
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);  // the root's own state

    mRenderData->SetPluginContext();
    EXPECT_EQ(ReadTexel(fromRoot), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.5f);
    glDeleteTextures(1, &fromRoot);
    glDeleteTextures(1, &fromRender);
}

// The binding library keeps one function table for all the contexts: a call-back switched on
// while the root is current also sees the calls made in the render context. (Each context's own
// table would be added while other threads call through theirs, which the library does not guard.)
TEST_F(GLTest, EveryContextCallsThroughOneBinding) {
    mRoot->SetPluginContext();
    GLCallLog log;
    mRenderData->SetPluginContext();
    GetInteger(GL_MAX_TEXTURE_SIZE);
    EXPECT_EQ(log.Count("glGetIntegerv"), 1);
}

// Unlike the macOS build, nothing reports OpenGL errors on standard output: the error stays for
// glGetError.
TEST_F(GLTest, NoErrorPrinterIsInstalled) {
    GLuint deleted = 0;
    glGenTextures(1, &deleted);
    glDeleteTextures(1, &deleted);
    ::testing::internal::CaptureStdout();
    glBindTexture(GL_TEXTURE_2D, deleted);  // a deleted name: GL_INVALID_OPERATION in a 3.3 context
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
}

TEST(WGLContexts, SaveRestorePutsBackWhatTheHostHadCurrent) {
    const auto root = StartRoot();
    const struct {
        const char* name;
        bool hostHasContext;
    } cases[] = {{"the host's own context", true}, {"no context", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AESDK_OpenGL_EffectCommonData host;  // stands in for the host's context and its window
        if (c.hostHasContext) {
            AESDK_OpenGL_Startup(host, nullptr);
        } else {
            wglMakeCurrent(nullptr, nullptr);
        }
        const HGLRC hostContext = wglGetCurrentContext();
        const HDC hostDC = wglGetCurrentDC();
        EXPECT_EQ(hostContext != nullptr, c.hostHasContext);
        {
            SaveRestoreOGLContext guard;
            AESDK_OpenGL_EffectRenderData renderData;
            AESDK_OpenGL_Startup(renderData, root.get());
            renderData.SetPluginContext();
            EXPECT_EQ(wglGetCurrentContext(), renderData.mHGLRC);
            root->SetPluginContext();
        }
        EXPECT_EQ(wglGetCurrentContext(), hostContext);
        EXPECT_EQ(wglGetCurrentDC(), hostDC);
    }
}

// Every start-up takes the next suffix, also one that fails and also after the objects that held
// the earlier ones are gone (a global set-down and a new set-up); a released class is unregistered.
TEST(WGLContexts, ClassSuffixesCountUpAndAreNeverReused) {
    auto root = StartRoot();
    const int first = Suffix(root->mWindowClassName);
    ASSERT_GE(first, 0);
    {
        SaveRestoreOGLContext guard;
        AESDK_OpenGL_EffectRenderData renderData;
        AESDK_OpenGL_Startup(renderData, root.get());
        EXPECT_EQ(renderData.mWindowClassName, ClassName(first + 1));
    }
    EXPECT_FALSE(ClassRegistered(ClassName(first + 1)));
    root.reset();
    EXPECT_FALSE(ClassRegistered(ClassName(first)));

    root = StartRoot();
    EXPECT_EQ(root->mWindowClassName, ClassName(first + 2));
    EXPECT_TRUE(ClassRegistered(root->mWindowClassName));
}

// A start-up that fails on its own thread leaves no context, device context, window or class of
// its own; the host's current context stays; the next start-up of the same object (the render
// road's retry) takes the next suffix and succeeds.
TEST(WGLContexts, AFailedStartupLeavesNothingBehindAndCanBeRetried) {
    const auto root = StartRoot();
    const int last = Suffix(root->mWindowClassName);
    ASSERT_GE(last, 0);
    const std::string taken = ClassName(last + 1);
    AESDK_OpenGL_EffectCommonData notAContext;
    notAContext.mHGLRC = reinterpret_cast<HGLRC>(static_cast<std::uintptr_t>(0x7ff0));

    const struct {
        const char* name;
        std::function<void()> arrange;
        const AESDK_OpenGL_EffectCommonData* share;
        std::string failedClass;
    } cases[] = {
        // Another class already has the next name: it is not ours to unregister.
        {"class name taken",
         [&] {
             WNDCLASSEXA foreign{};
             foreign.cbSize = sizeof(foreign);
             foreign.lpfnWndProc = DefWindowProcA;
             foreign.hInstance = GetModuleHandleA(nullptr);
             foreign.lpszClassName = taken.c_str();
             ASSERT_NE(RegisterClassExA(&foreign), 0);
         },
         root.get(), taken},
        {"sharing refused", [] {}, &notAContext, ClassName(last + 2)},
    };
    AESDK_OpenGL_EffectRenderData renderData;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        SaveRestoreOGLContext guard;
        const HGLRC before = wglGetCurrentContext();
        try {
            AESDK_OpenGL_Startup(renderData, c.share);
            ADD_FAILURE() << "no fault thrown";
        } catch (const AESDK_OpenGL_Fault& fault) {
            EXPECT_EQ(fault.GetErr(), AESDK_OpenGL_Err_OSCalls);
        }
        EXPECT_EQ(wglGetCurrentContext(), before);
        EXPECT_EQ(renderData.mHGLRC, nullptr);
        EXPECT_EQ(renderData.mHDC, nullptr);
        EXPECT_EQ(renderData.mHWnd, nullptr);
        EXPECT_EQ(renderData.mWindowClassName, "");
        EXPECT_EQ(FindThreadWindow(c.failedClass), nullptr);
        EXPECT_EQ(ClassRegistered(c.failedClass), c.failedClass == taken);
    }
    EXPECT_TRUE(UnregisterClassA(taken.c_str(), GetModuleHandleA(nullptr)));

    SaveRestoreOGLContext guard;
    AESDK_OpenGL_Startup(renderData, root.get());
    EXPECT_EQ(renderData.mWindowClassName, ClassName(last + 3));
    EXPECT_NE(renderData.mHGLRC, nullptr);
}

// The render road's life: a root made on the host's main thread; two render threads starting
// their contexts at the same moment, each sharing the root's objects; the threads end; the
// teardown runs on a thread of its own. The render threads' windows ended with them, so their
// classes are unregistered at once. The root's window belongs to the main thread, which the
// teardown cannot destroy it from: it is asked to close, goes when the main thread dispatches
// its messages, and its class is unregistered by the next release or start-up.
TEST(WGLContexts, TwoRenderThreadsThenTeardownOnAThreadOfItsOwn) {
    std::shared_ptr<AESDK_OpenGL_EffectCommonData> root = StartRoot();
    const HWND rootWindow = root->mHWnd;
    const std::string rootClass = root->mWindowClassName;
    GLuint texture = 0;
    {
        SaveRestoreOGLContext guard;
        root->SetPluginContext();
        texture = MakeTexel({7, 8, 9, 10});
    }

    struct Seen {
        std::shared_ptr<AESDK_OpenGL_EffectRenderData> renderData = std::make_shared<AESDK_OpenGL_EffectRenderData>();
        bool started = false;
        std::array<std::uint8_t, 4> texel{};
    } seen[2];
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([&, i] {
            goSignal.wait();
            SaveRestoreOGLContext guard;
            try {
                AESDK_OpenGL_Startup(*seen[i].renderData, root.get());
                seen[i].renderData->SetPluginContext();
                seen[i].texel = ReadTexel(texture);
                seen[i].started = true;
            } catch (...) {
            }
        });
    }
    go.set_value();
    for (auto& t : threads) {
        t.join();
    }
    std::string renderClasses[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[i].started);
        EXPECT_EQ(seen[i].texel, (std::array<std::uint8_t, 4>{7, 8, 9, 10}));
        renderClasses[i] = seen[i].renderData->mWindowClassName;
        EXPECT_GT(Suffix(renderClasses[i]), Suffix(rootClass));
        EXPECT_FALSE(IsWindow(seen[i].renderData->mHWnd));  // ended with its thread
    }
    EXPECT_NE(renderClasses[0], renderClasses[1]);

    std::thread teardown([&] {
        SaveRestoreOGLContext guard;
        seen[0].renderData.reset();
        seen[1].renderData.reset();
        root->SetPluginContext();
        glDeleteTextures(1, &texture);
        root.reset();
    });
    teardown.join();
    for (const auto& name : renderClasses) {
        EXPECT_FALSE(ClassRegistered(name)) << name;
    }
    EXPECT_TRUE(IsWindow(rootWindow));
    EXPECT_TRUE(ClassRegistered(rootClass));

    PumpMessages();
    EXPECT_FALSE(IsWindow(rootWindow));
    EXPECT_TRUE(ClassRegistered(rootClass));
    const auto next = StartRoot();
    EXPECT_FALSE(ClassRegistered(rootClass));
}
