/*
 * Checks the mixer that sums the clips of playing sources into a mono float buffer. The fixture
 * builds a scene whose engine plays through the mixer; most tests start sources on it and pull
 * samples with Mix, which makes timing exact: a voice advances by just the frames asked for. The
 * last two tests open a device under a chosen SDL driver, where SDL's callback does the pulling or
 * the opening fails. Sources point to their clips and are known to the mixer, so the scene must go
 * before both.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/desktop/SdlAudioMixer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

// Sources in a scene whose engine plays through the mixer; the mix is driven by hand, as the
// device's callback would, unless a test opens a device.
class SdlAudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Engine.SetAudio(&m_Mixer);
        m_Scene = std::make_unique<Scene>(m_Engine, "audio");
    }
    // Members are destroyed in reverse order, which would free the clips before the scene.
    // Resetting the scene here lets the sources go while their clips still exist.
    void TearDown() override { m_Scene.reset(); }

    SoundClip& Clip(std::vector<float> samples, int rate = SdlAudioMixer::kSampleRate) {
        // Each clip has its own allocation, so the reference returned here stays valid when the
        // vector grows.
        m_Clips.push_back(std::make_unique<SoundClip>("c", std::move(samples), rate));
        return *m_Clips.back();
    }
    SoundSource& Source(SoundClip& clip, float volume = 1.0f, bool loop = false) {
        auto& source = m_Scene->CreateNode("s").AddComponent<SoundSource>();
        source.SetClip(&clip);
        source.m_Volume = volume;
        source.m_Loop = loop;
        return source;
    }
    std::vector<float> Mix(int frames) {
        // 99 is far outside the range of a mix, so a sample that Mix left unwritten, or added to
        // instead of setting, stands out.
        std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);
        m_Mixer.Mix(out.data(), frames);
        return out;
    }

    SdlAudioMixer m_Mixer; // outlives the scene: sources forget themselves in it
    Engine m_Engine;
    std::unique_ptr<Scene> m_Scene;
    std::vector<std::unique_ptr<SoundClip>> m_Clips;
};

TEST_F(SdlAudioMixerTest, ScalesClipBySourceAndMasterVolume) {
    const std::vector<float> samples{0.5f, -0.25f, 1.0f, -1.0f, 0.125f};
    struct Case {
        float volume, master, expectedGain;
    };
    // The last three cases go out of range: a volume of 1.5 and a master of 2 count as 1, and a
    // volume of -1 counts as 0. In range the two multiply: 0.5 * 0.5 turns the sample 0.5 into
    // 0.125.
    for (const Case c : {Case{1, 1, 1}, Case{0.5f, 1, 0.5f}, Case{1, 0.25f, 0.25f}, Case{0.5f, 0.5f, 0.25f},
                         Case{1.5f, 1, 1}, Case{-1, 1, 0}, Case{1, 2, 1}}) {
        SCOPED_TRACE("volume " + std::to_string(c.volume) + ", master " + std::to_string(c.master));
        m_Mixer.SetMasterVolume(c.master);
        m_Mixer.Play(Source(Clip(samples), c.volume));
        const auto out = Mix(static_cast<int>(samples.size()));
        for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_FLOAT_EQ(out[i], samples[i] * c.expectedGain);
        // Mixing exactly the clip's length already ends the voice, so the next case starts with an
        // empty pool.
        EXPECT_EQ(m_Mixer.PlayingVoices(), 0);
    }
}

// The limit applies to the sum: 0.7 + 0.7 = 1.4 becomes 1, while 0.1 - 0.3 = -0.2 passes
// unchanged.
TEST_F(SdlAudioMixerTest, SumsVoicesAndClampsTheSum) {
    m_Mixer.Play(Source(Clip({0.7f, -0.7f, 0.3f, 0.1f})));
    m_Mixer.Play(Source(Clip({0.7f, -0.7f, 0.2f, -0.3f})));
    const auto out = Mix(4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[3], -0.2f);
}

TEST_F(SdlAudioMixerTest, OneShotEndsWithItsClipAndALoopWrapsAround) {
    const std::vector<float> samples{0.1f, 0.2f, 0.3f, 0.4f};
    SoundSource& once = Source(Clip(samples));
    m_Mixer.Play(once);
    auto out = Mix(10);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], i < samples.size() ? samples[i] : 0.0f);
    EXPECT_FALSE(m_Mixer.IsPlaying(once));

    SoundSource& loop = Source(Clip(samples), 1.0f, true);
    m_Mixer.Play(loop);
    out = Mix(10);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], samples[i % samples.size()]);
    EXPECT_TRUE(m_Mixer.IsPlaying(loop));
    out = Mix(3); // the next buffer goes on where the last one stopped
    // Ten frames over four samples end at position 10 % 4 = 2, so this buffer opens with 0.3.
    EXPECT_FLOAT_EQ(out[0], samples[10 % samples.size()]);
}

TEST_F(SdlAudioMixerTest, PlayingASourceAgainRestartsItsClipOnOneVoice) {
    const std::vector<float> samples{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    SoundSource& source = Source(Clip(samples));
    m_Mixer.Play(source);
    Mix(4);
    m_Mixer.Play(source);
    EXPECT_EQ(m_Mixer.PlayingVoices(), 1);
    // Going on from the old position would give 0.5 first, and a second voice would add to the
    // first. Getting 0.1 shows a restart on the same voice.
    const auto out = Mix(3);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], samples[i]);
}

TEST_F(SdlAudioMixerTest, StoppedDisabledAndDestroyedSourcesFallSilent) {
    SoundClip& clip = Clip(std::vector<float>(100, 0.5f));
    SoundSource& stopped = Source(clip, 1.0f, true);
    SoundSource& disabled = Source(clip, 1.0f, true);
    SoundSource& destroyed = Source(clip, 1.0f, true);
    m_Scene->Start();
    // Here the sources start themselves and reach the mixer through the engine's audio.
    for (SoundSource* s : {&stopped, &disabled, &destroyed}) s->Play();
    EXPECT_EQ(m_Mixer.PlayingVoices(), 3);

    stopped.Stop();
    disabled.Node().SetActive(false);
    EXPECT_FALSE(m_Mixer.IsPlaying(stopped));
    EXPECT_FALSE(m_Mixer.IsPlaying(disabled));
    EXPECT_TRUE(m_Mixer.IsPlaying(destroyed));
    // Destroying the scene destroys the last playing source, which must drop its voice: the loop
    // would otherwise read on for a source that is gone.
    m_Scene.reset();
    EXPECT_EQ(m_Mixer.PlayingVoices(), 0);
    for (float v : Mix(8)) EXPECT_EQ(v, 0.0f);
}

TEST_F(SdlAudioMixerTest, SourceWithoutAClipStopsWhatItPlayed) {
    SoundSource& source = Source(Clip({0.5f, 0.5f, 0.5f}), 1.0f, true);
    m_Mixer.Play(source);
    // The voice loops and nothing is mixed in this test, so it cannot end by itself; playing
    // without a clip has to end it.
    source.SetClip(nullptr);
    m_Mixer.Play(source);
    EXPECT_FALSE(m_Mixer.IsPlaying(source));
    // A clip without samples starts no voice either, even for a loop, which would have nothing to
    // wrap around in.
    source.SetClip(&Clip({}));
    m_Mixer.Play(source);
    EXPECT_EQ(m_Mixer.PlayingVoices(), 0);
}

TEST_F(SdlAudioMixerTest, FullPoolGivesANewPlayTheVoiceThatStartedLongestAgo) {
    SoundClip& clip = Clip(std::vector<float>(64, 0.01f));
    std::vector<SoundSource*> sources;
    // Two more sources than voices, all looping, so that a voice is lost to another source and not
    // to the end of its clip.
    for (int i = 0; i < SdlAudioMixer::kVoices + 2; ++i) sources.push_back(&Source(clip, 1.0f, true));
    for (int i = 0; i < SdlAudioMixer::kVoices; ++i) m_Mixer.Play(*sources[static_cast<std::size_t>(i)]);
    EXPECT_EQ(m_Mixer.PlayingVoices(), SdlAudioMixer::kVoices);

    m_Mixer.Play(*sources[SdlAudioMixer::kVoices]); // takes the voice of source 0
    EXPECT_FALSE(m_Mixer.IsPlaying(*sources[0]));
    EXPECT_TRUE(m_Mixer.IsPlaying(*sources[SdlAudioMixer::kVoices]));
    EXPECT_EQ(m_Mixer.PlayingVoices(), SdlAudioMixer::kVoices);

    // Source 1 was the oldest left. Restarting it makes source 2 the oldest, so the next play
    // takes the voice of source 2.
    m_Mixer.Play(*sources[1]); // started over: now the newest
    m_Mixer.Play(*sources[SdlAudioMixer::kVoices + 1]);
    EXPECT_TRUE(m_Mixer.IsPlaying(*sources[1]));
    EXPECT_FALSE(m_Mixer.IsPlaying(*sources[2]));
}

TEST_F(SdlAudioMixerTest, ClipOfAnotherRateIsResampled) {
    // Half the device's rate: every clip sample lasts two output samples, the second one halfway
    // to the next sample (and to silence after the last).
    m_Mixer.Play(Source(Clip({0.0f, 1.0f, 0.5f}, SdlAudioMixer::kSampleRate / 2)));
    const auto out = Mix(8);
    // Output sample i lies at clip position i / 2. Sample 3 is at 1.5, halfway between 1 and 0.5,
    // so 0.75; sample 5 is at 2.5, halfway from 0.5 to silence, so 0.25. From position 3 on the
    // clip is over.
    const float expected[] = {0.0f, 0.5f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
    EXPECT_EQ(m_Mixer.PlayingVoices(), 0);
}

TEST_F(SdlAudioMixerTest, MixingAFullPoolAllocatesNothing) {
    SoundClip& clip = Clip(std::vector<float>(300, 0.01f), SdlAudioMixer::kSampleRate / 3);
    for (int i = 0; i < SdlAudioMixer::kVoices; ++i) m_Mixer.Play(Source(clip, 0.5f, i % 2 == 0));
    // Allocated before the counter starts, so that it does not count.
    std::vector<float> out(SdlAudioMixer::kBufferFrames);
    testing::AllocationCounter counter;
    for (int i = 0; i < 4; ++i) m_Mixer.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(counter.Count(), 0u);
    // At a third of the device's rate, 300 samples last about 900 frames. The four buffers must be
    // longer than that for the one-shots, those with odd i, to be over and leave the looping half.
    EXPECT_EQ(m_Mixer.PlayingVoices(), SdlAudioMixer::kVoices / 2);
}

// SDL picks its audio driver from the environment when its audio starts.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // Copied into a string, since setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_Old = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (m_Old.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", m_Old.c_str(), 1);
    }

private:
    // Empty stands for a variable that was not set, which the destructor restores by unsetting it.
    std::string m_Old;
};

// Polls because the device consumes sound on its own time. The condition is tried before the first
// sleep, and after five seconds without success the wait gives up instead of hanging the test run.
bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(SdlAudioMixerTest, DeviceCallbackPlaysVoicesOut) {
    // Declared before the mixer and so destroyed after it: the variable keeps its value for the
    // mixer's whole life. SDL's dummy driver consumes sound without playing it.
    AudioDriver driver("dummy");
    SdlAudioMixer mixer;
    m_Engine.SetAudio(&mixer);
    ASSERT_TRUE(mixer.Open()) << mixer.Error();
    EXPECT_TRUE(mixer.IsOpen());
    // A twentieth of a second, so it ends by itself soon after the device starts pulling.
    SoundSource& shot = Source(Clip(std::vector<float>(SdlAudioMixer::kSampleRate / 20, 0.2f)));
    SoundSource& music = Source(Clip(std::vector<float>(1000, 0.1f)), 0.5f, true);
    mixer.Play(shot);
    mixer.Play(music);
    mixer.SetMasterVolume(0.5f); // under the device's lock while the callback runs
    EXPECT_TRUE(mixer.IsPlaying(shot));
    EXPECT_TRUE(WaitFor([&] { return !mixer.IsPlaying(shot); })) << "the device never consumed the clip";
    EXPECT_TRUE(mixer.IsPlaying(music));
    mixer.Stop(music);
    EXPECT_FALSE(mixer.IsPlaying(music));
    // The mixer is a local and is gone before TearDown runs, so the reset there would come too
    // late.
    m_Scene.reset(); // the sources go while this mixer is still there
}

TEST_F(SdlAudioMixerTest, WithoutAnAudioOutputTheGameRunsSilently) {
    AudioDriver driver("no-such-driver");
    SdlAudioMixer mixer;
    m_Engine.SetAudio(&mixer);
    EXPECT_FALSE(mixer.Open());
    EXPECT_TRUE(mixer.IsSilent());
    EXPECT_FALSE(mixer.Error().empty());
    SoundSource& source = Source(Clip({0.5f, 0.5f}), 1.0f, true);
    source.Play();
    // A looping source with a clip would normally play on. Without a device it never counts as
    // playing, and calling Play does no harm.
    EXPECT_FALSE(source.IsPlaying());
    mixer.SetMasterVolume(0.0f);
    EXPECT_EQ(mixer.MasterVolume(), 0.0f);
    m_Scene.reset();
}

} // namespace
} // namespace brimful
