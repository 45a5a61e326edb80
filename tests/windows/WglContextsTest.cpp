// The window-system facts the Windows context code stands on, checked where the tests run:
// a plain WGL root context on a hidden window offers the ARB entry points; a 3.3 context made
// through wglCreateContextAttribsARB shares objects with the root after wglShareLists; and how
// window classes, windows, device contexts and WGL contexts behave across threads (who may
// destroy a window, what is left when a thread ends, when a class can be unregistered).
#include <glbinding/Binding.h>
#include <glbinding/ContextInfo.h>
#include <glbinding/Version.h>
#include <glbinding/gl/gl.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

using namespace gl;

namespace {

using PFN_GetExtensionsStringARB = const char*(WINAPI*)(HDC);
using PFN_CreateContextAttribsARB = HGLRC(WINAPI*)(HDC, HGLRC, const int*);

constexpr int kContextMajorVersionARB = 0x2091;
constexpr int kContextMinorVersionARB = 0x2092;
constexpr int kVersion33Attributes[] = {kContextMajorVersionARB, 3, kContextMinorVersionARB, 3, 0};

template <typename Function>
Function LookUp(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

bool RunningUnderWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string NextClassName()
{
    static std::atomic<int> S_next{0};
    return "Lumispan_WglProbe_Class" + std::to_string(S_next++);
}

// A hidden 8 by 8 window of a class of its own, its device context, and the pixel format the
// plug-in asks for (RGBA, 32 colour bits, 8 depth bits, not double-buffered). The destructor
// releases what it can from the calling thread and ignores what fails (the tests that care
// release step by step and check each result).
class HiddenWindow {
public:
    HiddenWindow() : mClassName(NextClassName())
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_VREDRAW | CS_HREDRAW;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = mClassName.c_str();
        if (!RegisterClassExA(&wc)) Fail("RegisterClassExA");
        mHWnd = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, mClassName.c_str(),
                                "OpenGL-using FBOs in AE", 0, 0, 0, 8, 8, nullptr, nullptr,
                                nullptr, nullptr);
        if (!mHWnd) Fail("CreateWindowExA");
        mHDC = GetDC(mHWnd);
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof(pfd);
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 32;
        pfd.cDepthBits = 8;
        const int format = ChoosePixelFormat(mHDC, &pfd);
        if (format == 0) Fail("ChoosePixelFormat");
        if (!SetPixelFormat(mHDC, format, &pfd)) Fail("SetPixelFormat");
    }
    ~HiddenWindow()
    {
        if (mHDC) ReleaseDC(mHWnd, mHDC);
        if (mHWnd) DestroyWindow(mHWnd);
        if (!mClassName.empty()) UnregisterClassA(mClassName.c_str(), nullptr);
    }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    const std::string& ClassName() const { return mClassName; }
    HWND Window() const { return mHWnd; }
    HDC DC() const { return mHDC; }
    // Lets go of the class, the window and its device context without releasing them.
    void Detach()
    {
        mClassName.clear();
        mHWnd = nullptr;
        mHDC = nullptr;
    }

private:
    [[noreturn]] static void Fail(const char* call)
    {
        throw std::runtime_error(std::string(call) + " failed, error " +
                                 std::to_string(GetLastError()));
    }

    std::string mClassName;
    HWND mHWnd = nullptr;
    HDC mHDC = nullptr;
};

// Owns one WGL context: detaches it from the calling thread when current there, then deletes it.
class WglContext {
public:
    explicit WglContext(HGLRC context = nullptr) : mHGLRC(context) {}
    ~WglContext()
    {
        if (!mHGLRC) return;
        if (wglGetCurrentContext() == mHGLRC) wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(mHGLRC);
    }
    WglContext(const WglContext&) = delete;
    WglContext& operator=(const WglContext&) = delete;

    HGLRC Get() const { return mHGLRC; }
    void Reset(HGLRC context)
    {
        WglContext old(mHGLRC);
        mHGLRC = context;
    }
    HGLRC Release()
    {
        HGLRC context = mHGLRC;
        mHGLRC = nullptr;
        return context;
    }

private:
    HGLRC mHGLRC;
};

using Texels = std::array<std::uint8_t, 16>;  // 2 by 2 RGBA8

GLuint MakeTexture(const Texels& texels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GL_RGBA8), 2, 2, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GL_NEAREST));
    glBindTexture(GL_TEXTURE_2D, 0);
    glFinish();
    return texture;
}

Texels ReadTexture(GLuint texture)
{
    Texels texels{};
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

bool MakeCurrent(HDC dc, HGLRC context)
{
    if (!wglMakeCurrent(dc, context)) return false;
    glbinding::Binding::useCurrentContext();
    return true;
}

// A plain root context on its own hidden window, current on the test's thread, with the two ARB
// entry points looked up on it, as the plug-in's global set-up makes it.
class WglTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRoot.Reset(wglCreateContext(mRootWindow.DC()));
        ASSERT_NE(mRoot.Get(), nullptr);
        ASSERT_TRUE(MakeCurrent(mRootWindow.DC(), mRoot.Get()));
        mGetExtensionsString = LookUp<PFN_GetExtensionsStringARB>("wglGetExtensionsStringARB");
        ASSERT_NE(mGetExtensionsString, nullptr);
        mExtensions = mGetExtensionsString(mRootWindow.DC());
        mCreateContextAttribs = LookUp<PFN_CreateContextAttribsARB>("wglCreateContextAttribsARB");
    }
    void TearDown() override { wglMakeCurrent(nullptr, nullptr); }

    // A render context asked for as version 3.3 with no profile and no share context.
    HGLRC CreateVersion33(HDC dc) const
    {
        return mCreateContextAttribs(dc, nullptr, kVersion33Attributes);
    }

    HiddenWindow mRootWindow;
    WglContext mRoot;
    PFN_GetExtensionsStringARB mGetExtensionsString = nullptr;
    PFN_CreateContextAttribsARB mCreateContextAttribs = nullptr;
    std::string mExtensions;
};

TEST_F(WglTest, RootContextOffersTheEntryPointForVersionedContexts)
{
    EXPECT_NE(mExtensions.find("WGL_ARB_create_context"), std::string::npos) << mExtensions;
    EXPECT_NE(mCreateContextAttribs, nullptr);
    const glbinding::Version version = glbinding::ContextInfo::version();
    std::cout << "root context: OpenGL " << version << ", "
              << glbinding::ContextInfo::renderer() << std::endl;
    EXPECT_GE(version, glbinding::Version(3, 3));
}

TEST_F(WglTest, Version33ContextSharedBeforeItsFirstUseSharesObjectsBothWays)
{
    ASSERT_NE(mCreateContextAttribs, nullptr);
    const Texels fromRoot = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Texels fromRender = {200, 0, 100, 255, 0, 50, 0, 255, 7, 7, 7, 7, 255, 255, 255, 255};
    const GLuint rootTexture = MakeTexture(fromRoot);

    HiddenWindow window;
    WglContext render(CreateVersion33(window.DC()));
    ASSERT_NE(render.Get(), nullptr);
    ASSERT_TRUE(wglShareLists(mRoot.Get(), render.Get()));
    ASSERT_TRUE(MakeCurrent(window.DC(), render.Get()));
    const glbinding::Version version = glbinding::ContextInfo::version();
    std::cout << "render context: OpenGL " << version << std::endl;
    EXPECT_GE(version, glbinding::Version(3, 3));

    EXPECT_EQ(glIsTexture(rootTexture), GL_TRUE);
    EXPECT_EQ(ReadTexture(rootTexture), fromRoot);
    const GLuint renderTexture = MakeTexture(fromRender);

    ASSERT_TRUE(MakeCurrent(mRootWindow.DC(), mRoot.Get()));
    EXPECT_EQ(glIsTexture(renderTexture), GL_TRUE);
    EXPECT_EQ(ReadTexture(renderTexture), fromRender);
    glDeleteTextures(1, &renderTexture);
    glDeleteTextures(1, &rootTexture);
}

// Wine builds a shared context anew inside wglShareLists, which it can only do for a context that
// has never been current; Windows drivers accept sharing into a current context that owns no
// objects yet. Code that must run on both shares before the first wglMakeCurrent.
TEST_F(WglTest, WineRefusesToShareIntoAContextThatHasBeenCurrent)
{
    if (!RunningUnderWine()) GTEST_SKIP() << "Wine's rule only";
    ASSERT_NE(mCreateContextAttribs, nullptr);
    HiddenWindow window;
    WglContext render(CreateVersion33(window.DC()));
    ASSERT_NE(render.Get(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(window.DC(), render.Get()));
    EXPECT_FALSE(wglShareLists(mRoot.Get(), render.Get()));
}

TEST(WindowClasses, UnregisterFailsWhileAWindowOfTheClassExists)
{
    HiddenWindow window;
    EXPECT_FALSE(UnregisterClassA(window.ClassName().c_str(), nullptr));
    ASSERT_TRUE(DestroyWindow(window.Window()));
    // A null instance finds the class registered with the executable's module handle.
    EXPECT_TRUE(UnregisterClassA(window.ClassName().c_str(), nullptr));
}

TEST(WindowThreads, OnlyTheThreadThatMadeAWindowCanDestroyIt)
{
    std::promise<HWND> made;
    std::promise<void> proceed;
    std::promise<BOOL> ownerDestroyed;
    std::thread owner([&] {
        HiddenWindow window;
        made.set_value(window.Window());
        proceed.get_future().wait();
        ownerDestroyed.set_value(DestroyWindow(window.Window()));
    });
    const HWND hwnd = made.get_future().get();

    SetLastError(0);
    const BOOL destroyedHere = DestroyWindow(hwnd);
    const DWORD error = GetLastError();
    EXPECT_FALSE(destroyedHere);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(hwnd));

    proceed.set_value();
    EXPECT_TRUE(ownerDestroyed.get_future().get());
    owner.join();
    EXPECT_FALSE(IsWindow(hwnd));
}

// A render thread's window dies with the thread, and its device context with it; the WGL context
// made on it lives on until deleted, and another thread (a teardown thread) can make it current on
// any live device context of the same pixel format, here the root's, whose window belongs to yet
// another thread. The class outlives its window and can be unregistered once the window is gone.
TEST_F(WglTest, WindowsEndWithTheirThreadWhileTheirContextsLiveOn)
{
    ASSERT_NE(mCreateContextAttribs, nullptr);
    const Texels texels = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    const GLuint rootTexture = MakeTexture(texels);
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));

    struct Left {
        HWND window = nullptr;
        HDC dc = nullptr;
        std::string className;
        HGLRC context = nullptr;
    } left;
    std::thread renderThread([&] {
        HiddenWindow window;
        WglContext context(CreateVersion33(window.DC()));
        if (!context.Get() || !wglShareLists(mRoot.Get(), context.Get()) ||
            !wglMakeCurrent(window.DC(), context.Get()))
            return;
        wglMakeCurrent(nullptr, nullptr);
        left = {window.Window(), window.DC(), window.ClassName(), context.Release()};
        window.Detach();  // the thread ends with its window in place
    });
    renderThread.join();
    ASSERT_NE(left.context, nullptr);
    WglContext context(left.context);

    EXPECT_FALSE(IsWindow(left.window));
    EXPECT_FALSE(wglMakeCurrent(left.dc, context.Get()));
    EXPECT_TRUE(UnregisterClassA(left.className.c_str(), nullptr));

    struct Seen {
        bool current = false;
        Texels texels{};
        bool deleted = false;
    } seen;
    std::thread teardownThread([&] {
        seen.current = MakeCurrent(mRootWindow.DC(), context.Get());
        if (seen.current) seen.texels = ReadTexture(rootTexture);
        wglMakeCurrent(nullptr, nullptr);
        seen.deleted = wglDeleteContext(context.Release());
    });
    teardownThread.join();
    EXPECT_TRUE(seen.current);
    EXPECT_EQ(seen.texels, texels);
    EXPECT_TRUE(seen.deleted);

    ASSERT_TRUE(MakeCurrent(mRootWindow.DC(), mRoot.Get()));
    glDeleteTextures(1, &rootTexture);
}

}  // namespace
