/*
 * Keeps two separate things: a log of plays and stops, and a list of the voices sounding now. Play
 * and Stop write to both, IsPlaying and Advance look at the voices alone, and the counts read the
 * log alone. So ClearRecords in the middle of play silences nothing, and forgetting a source
 * leaves its past records in place.
 */
#include "platform/audio/HeadlessAudio.h"

#include <algorithm>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"

namespace brimful {

HeadlessAudio::HeadlessAudio() {
    m_Plays.reserve(kReservedRecords);
    m_Stops.reserve(kReservedRecords);
    m_Voices.reserve(256);
}

void HeadlessAudio::Play(SoundSource& source) {
    m_Plays.push_back({&source, source.Clip(), source.m_Volume, m_MasterVolume, m_MusicVolume});
    Forget(source); // playing again starts the clip over
    // A source without a clip is logged as played but gets no voice, so IsPlaying stays false for
    // it.
    if (const SoundClip* clip = source.Clip()) m_Voices.push_back({&source, clip->Seconds(), source.m_Loop});
}

void HeadlessAudio::Stop(SoundSource& source) {
    m_Stops.push_back(&source);
    Forget(source);
}

bool HeadlessAudio::IsPlaying(const SoundSource& source) const {
    return std::any_of(m_Voices.begin(), m_Voices.end(),
                       [&source](const Voice& voice) { return voice.m_Source == &source; });
}

void HeadlessAudio::Forget(SoundSource& source) {
    std::erase_if(m_Voices, [&source](const Voice& voice) { return voice.m_Source == &source; });
}

void HeadlessAudio::Advance(float seconds) {
    for (Voice& voice : m_Voices) voice.m_SecondsLeft -= seconds;
    // A looping voice stays however far its time falls below zero; a 0.5 s clip that does not loop
    // is gone after two steps of 0.25.
    std::erase_if(m_Voices, [](const Voice& voice) { return !voice.m_Loop && voice.m_SecondsLeft <= 0; });
}

int HeadlessAudio::PlayCount(const SoundSource& source) const {
    return static_cast<int>(std::count_if(m_Plays.begin(), m_Plays.end(), [&source](const PlayRecord& play) {
        return play.m_Source == &source;
    }));
}

int HeadlessAudio::PlayCount(const SoundClip& clip) const {
    return static_cast<int>(std::count_if(m_Plays.begin(), m_Plays.end(),
                                          [&clip](const PlayRecord& play) { return play.m_Clip == &clip; }));
}

void HeadlessAudio::ClearRecords() {
    m_Plays.clear();
    m_Stops.clear();
}

} // namespace brimful
