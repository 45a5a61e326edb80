/*
 * Checks the shader texts and the programs built from them. The first test reads only the start of
 * each source string. The second test first builds the render data's programs with
 * AESDK_OpenGL_InitResources. It then asks the driver, for each program, for its link status, its
 * active uniform count, its uniform locations and its attribute locations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "Shaders.h"

using namespace gl;

TEST(Shaders, EveryTextStartsWithALineBreakAndVersion330) {
    // Fourteen characters cover the leading newline, the twelve characters of "#version 330" and
    // the newline after it.
    for (const char* text : {gPosUVVertStr, gGradientFragStr, gTexFragStr, gTexAAFragStr, gOutputFragStr}) {
        EXPECT_EQ(std::string(text).substr(0, 14), "\n#version 330\n");
    }
}

// Each program links on the driver and has every uniform that the passes set by name (an unused
// or misnamed uniform would be missing), with the vertex attributes at 0 and 1.
TEST_F(GLTest, ProgramsLinkWithTheUniformsThePassesSet) {
    // The programs are built in mRenderData and read back below through its program names.
    AESDK_OpenGL::AESDK_OpenGL_InitResources(&in_data, &out_data, *mRenderData, 16, 8, true);
    const struct {
        const char* name;
        GLuint program;
        std::vector<const char*> uniforms;
    } programs[] = {
        {"gradient",
         mRenderData->mGradientProgram,
         {"ModelviewProjection", "multiplier16bit", "screenSize", "gradientOffset", "gradientScale", "gradientLoop",
          "gradientScattering", "gradientScatteringSeed", "opacityOffset", "opacityScale", "opacityLoop",
          "gradientType", "sourceTexture", "gradientTexture", "opacityRampTexture", "start", "end", "colorMode",
          "opacityMode"}},
        {"texture", mRenderData->mTextureProgram, {"ModelviewProjection", "inputTexture"}},
        {"texture AA", mRenderData->mTextureAAProgram, {"ModelviewProjection", "inputTexture", "px"}},
        {"output", mRenderData->mOutputProgram, {"ModelviewProjection", "inputTexture", "multiplier16bit"}},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.program, 0u);
        GLint linked = 0;
        glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, 1);
        GLint activeUniforms = 0;
        glGetProgramiv(p.program, GL_ACTIVE_UNIFORMS, &activeUniforms);
        // An equal count plus a location for every listed name means the active uniforms are
        // exactly the list. A uniform the shader declares but the listed set never covers would
        // raise the count.
        EXPECT_EQ(activeUniforms, static_cast<GLint>(p.uniforms.size()));
        for (const char* uniform : p.uniforms) {
            EXPECT_NE(glGetUniformLocation(p.program, uniform), -1) << uniform;
        }
        // The attribute locations are checked by name, so a shader that reorders its inputs fails
        // here.
        EXPECT_EQ(glGetAttribLocation(p.program, "Position"), 0);
        EXPECT_EQ(glGetAttribLocation(p.program, "UVs"), 1);
    }
    // InitResources sets no output flag when it succeeds.
    EXPECT_EQ(out_data.out_flags, 0);
}
