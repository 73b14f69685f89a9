/*
 * Builds an RGBA8 renderbuffer and a framebuffer around it, and deletes both together. Create
 * first releases whatever an earlier call made, so at most one pair of GL names is held. A name of
 * 0 means nothing is held.
 */
#include "platform/gl/OffscreenTarget.h"

#include <GLES3/gl3.h>

namespace brimful {

OffscreenTarget::~OffscreenTarget() {
    Release();
}

bool OffscreenTarget::Create(Vec2Int size, std::string& error) {
    Release();
    GLint limit = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    if (size.x <= 0 || size.y <= 0 || size.x > limit || size.y > limit) {
        error = "offscreen size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                " is outside 1.." + std::to_string(limit);
        return false;
    }
    glGenRenderbuffers(1, &m_Colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Colour);
    // A renderbuffer storage that failed also shows up here, since an attachment without storage
    // makes the framebuffer incomplete.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen framebuffer is incomplete";
        Release();
        return false;
    }
    // Reached with the new framebuffer still bound, so drawing can follow without a call to Bind.
    m_Size = size;
    return true;
}

void OffscreenTarget::Release() {
    // An object that holds nothing makes no GL calls, so it can be destroyed without a context.
    if (m_Framebuffer == 0 && m_Colour == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteRenderbuffers(1, &m_Colour);
    m_Framebuffer = m_Colour = 0;
    m_Size = {};
}

void OffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

} // namespace brimful
