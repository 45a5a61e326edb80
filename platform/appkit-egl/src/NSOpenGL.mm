// NSOpenGLPixelFormat and NSOpenGLContext of the stand-in. A pixel format keeps what its attribute
// list asks of a context; a context owns one CGL context object (CGLContext.h).
#include <AppKit/AppKit.h>

#include "CGLContext.h"

#include <new>
#include <vector>

struct AppKitEGLPixelFormat {
    appkit_egl::ContextRequest mRequest;
};

namespace {

// Reads an attribute list up to its terminator; false for anything the stand-in does not know.
// Colour, alpha, depth and stencil sizes describe a drawable, and these contexts have none, so
// they are read and not acted on.
bool ReadAttributes(const NSOpenGLPixelFormatAttribute* attribs, appkit_egl::ContextRequest& request,
                    std::vector<std::uint32_t>& seen) {
    for (const NSOpenGLPixelFormatAttribute* a = attribs;; ++a) {
        seen.push_back(*a);
        switch (*a) {
            case 0:
                return true;
            case NSOpenGLPFANoRecovery:
            case NSOpenGLPFAClosestPolicy:
                break;
            case NSOpenGLPFAColorSize:
            case NSOpenGLPFAAlphaSize:
            case NSOpenGLPFADepthSize:
            case NSOpenGLPFAStencilSize:
                ++a;
                seen.push_back(*a);
                break;
            case NSOpenGLPFAOpenGLProfile:
                ++a;
                seen.push_back(*a);
                if (*a != NSOpenGLProfileVersion3_2Core) {
                    return false;
                }
                request.mCoreProfile32 = true;
                break;
            default:
                return false;
        }
    }
}

}  // namespace

@interface NSOpenGLPixelFormat (AppKitEGL)
- (const appkit_egl::ContextRequest*)contextRequest;
@end

@implementation NSOpenGLPixelFormat

- (id)initWithAttributes:(const NSOpenGLPixelFormatAttribute*)attribs {
    self = [super init];
    if (self == nil) {
        return nil;
    }
    appkit_egl::ContextRequest request;
    std::vector<std::uint32_t> seen;
    const bool known = attribs != nullptr && ReadAttributes(attribs, request, seen);
    appkit_egl::RecordPixelFormatAttributes(seen);
    mFormat = known ? new (std::nothrow) AppKitEGLPixelFormat{request} : nullptr;
    if (mFormat == nullptr) {
        [self release];
        return nil;
    }
    return self;
}

- (void)dealloc {
    delete mFormat;
    mFormat = nullptr;
    [super dealloc];
}

- (const appkit_egl::ContextRequest*)contextRequest {
    return &mFormat->mRequest;
}

@end

@implementation NSOpenGLContext

- (id)initWithFormat:(NSOpenGLPixelFormat*)format shareContext:(NSOpenGLContext*)share {
    self = [super init];
    if (self == nil) {
        return nil;
    }
    mCGLContext = format != nil ? appkit_egl::CreateContext(*[format contextRequest], [share CGLContextObj]) : nullptr;
    if (mCGLContext == nullptr) {
        [self release];
        return nil;
    }
    mCGLContext->mOwner.store(self);
    return self;
}

- (void)dealloc {
    if (mCGLContext != nullptr) {
        mCGLContext->mOwner.store(nullptr);
        appkit_egl::ReleaseContext(mCGLContext);
        mCGLContext = nullptr;
    }
    [super dealloc];
}

- (void)makeCurrentContext {
    appkit_egl::CountMakeCurrentContext();
    CGLSetCurrentContext(mCGLContext);
}

+ (NSOpenGLContext*)currentContext {
    const CGLContextObj current = CGLGetCurrentContext();
    return current != nullptr ? static_cast<NSOpenGLContext*>(current->mOwner.load()) : nil;
}

- (CGLContextObj)CGLContextObj {
    return mCGLContext;
}

@end
