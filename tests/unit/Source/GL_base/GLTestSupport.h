// OpenGL test support: a fixture with the plug-in-wide root context and one render data started on
// it (its context current, as during a render), and a log of the OpenGL functions called.
#pragma once

#include <glbinding/AbstractFunction.h>
#include <glbinding/FunctionCall.h>
#include <glbinding/callbacks.h>
#include <glbinding/gl/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "GL_base.h"
#include "HostFixture.h"

// Names of the OpenGL functions called while the log lives, on any thread. It rides on the
// after-call callback that the macOS start-up installs (every function but glGetError), and
// passes each call on to the callback that was there before. The Windows start-up installs no
// callback: there the log switches the call-back on itself while it lives.
class GLCallLog {
public:
    GLCallLog() : mPrevious(glbinding::afterCallback()) {
#ifdef _WIN32
        glbinding::setCallbackMaskExcept(glbinding::CallbackMask::After, {"glGetError"});
#endif
        glbinding::setAfterCallback([this](const glbinding::FunctionCall& call) {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mNames.emplace_back(call.function->name());
            }
            if (mPrevious) {
                mPrevious(call);
            }
        });
    }
    ~GLCallLog() {
#ifdef _WIN32
        glbinding::setCallbackMask(glbinding::CallbackMask::None);
#endif
        glbinding::setAfterCallback(mPrevious);
    }
    GLCallLog(const GLCallLog&) = delete;
    GLCallLog& operator=(const GLCallLog&) = delete;

    std::vector<std::string> Names() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mNames;
    }
    // The calls whose names start with one of the prefixes, in call order.
    std::vector<std::string> Matching(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> found;
        for (const auto& name : Names()) {
            for (const auto& prefix : prefixes) {
                if (name.compare(0, prefix.size(), prefix) == 0) {
                    found.push_back(name);
                    break;
                }
            }
        }
        return found;
    }
    long Count(const std::string& name) const {
        const auto names = Names();
        return std::count(names.begin(), names.end(), name);
    }

private:
    glbinding::FunctionCallback mPrevious;
    mutable std::mutex mMutex;
    std::vector<std::string> mNames;
};

// The set-up a render finds: root started, render data started sharing with it and current. The
// thread's earlier context (none) is put back at the end, as the render road does.
class GLTest : public HostTest {
protected:
    void SetUp() override {
        mGuard.emplace();
        AESDK_OpenGL::AESDK_OpenGL_Startup(*mRoot, nullptr);
        AESDK_OpenGL::AESDK_OpenGL_Startup(*mRenderData, mRoot.get());
        mRenderData->SetPluginContext();
        in_data = host.MakeInData();
    }
    void TearDown() override {
        mRenderData.reset();
        mRoot.reset();
        mGuard.reset();
        HostTest::TearDown();
    }

    std::optional<AESDK_OpenGL::SaveRestoreOGLContext> mGuard;
    std::unique_ptr<AESDK_OpenGL::AESDK_OpenGL_EffectCommonData> mRoot =
        std::make_unique<AESDK_OpenGL::AESDK_OpenGL_EffectCommonData>();
    std::unique_ptr<AESDK_OpenGL::AESDK_OpenGL_EffectRenderData> mRenderData =
        std::make_unique<AESDK_OpenGL::AESDK_OpenGL_EffectRenderData>();
    PF_InData in_data{};
    PF_OutData out_data{};
};

// One integer state value of the current context.
inline gl::GLint GetInteger(gl::GLenum name) {
    gl::GLint value = 0;
    gl::glGetIntegerv(name, &value);
    return value;
}
