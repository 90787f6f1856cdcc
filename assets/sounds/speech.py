"""Speaks one clip with festival's HTS voice (espeak-ng if festival is absent),
then trims, levels and encodes it.
"""

import os
import shutil

from common.jobs import BuildError
from sounds import audio
from sounds.lexicon import Clip

# hts_engine speaking rate (below 1 is slower), for a clear, unhurried delivery.
# (This festival build ignores hts_engine's half-tone option "-fm", so the
# voice keeps its own pitch.)
HTS_RATE = 0.9
DIPHONE_RATE = 0.85
ESPEAK_WORDS_PER_MINUTE = "130"

WORD_RMS_DBFS = -20.0
MAX_SECONDS = 2.0
# Silence kept around the trimmed speech, in seconds.
LEAD, TAIL = 0.015, 0.04
# Level below which the ends of a clip count as silence, after peak
# normalisation to -3 dBFS. The voice's background sits near -75 dBFS while a
# soft /f/ or a final /p/ release lies around -50 dBFS, so the cut must be well
# below that or words lose their first or last consonant ("fish" -> "ish").
TRIM_THRESHOLD = "-60d"
EDGE_FADE = 0.004


def engine() -> str:
    return "festival" if shutil.which("festival") else "espeak-ng"


def scheme_string(text: str) -> str:
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def festival_script(clip: Clip, wav: str) -> str:
    lines = [f"(voice_{clip.voice})"]
    if clip.voice.endswith("_hts"):
        lines.append(f"(set! hts_engine_params (append hts_engine_params "
                     f"'((\"-r\" {clip.rate or HTS_RATE}))))")
    else:
        # A diphone voice stretches its durations instead (above 1 is slower).
        lines.append(f"(Parameter.set 'Duration_Stretch {1 / (clip.rate or DIPHONE_RATE):.3f})")
    for word, syllables in clip.lexicon:
        sylls = " ".join(f"(({' '.join(phones)}) {stress})" for phones, stress in syllables)
        lines.append(f"(lex.add.entry '({scheme_string(word)} n ({sylls})))")
    lines.append(f"(set! utt (SynthText {scheme_string(clip.say)}))")
    lines.append(f"(utt.save.wave utt {scheme_string(wav)} 'riff)")
    return "\n".join(lines) + "\n"


def synthesise(clip: Clip, wav: str, scratch: str) -> None:
    if engine() == "festival":
        script = os.path.join(scratch, "say.scm")
        with open(script, "w", encoding="utf-8") as f:
            f.write(festival_script(clip, wav))
        audio.run(["festival", "--batch", script])
    else:
        audio.run(["espeak-ng", "-v", clip.voice.partition(":")[2], "-s", ESPEAK_WORDS_PER_MINUTE, "-w", wav,
                   clip.say])
    if not os.path.exists(wav) or os.path.getsize(wav) < 1000:
        raise BuildError(f"{engine()} produced no speech for {clip.say!r}")


def trim_and_fade(src: str, dst: str) -> None:
    """Cuts leading and trailing silence, keeping a few ms, with soft edges."""
    trimmed = dst + ".trim.wav"
    audio.sox(src, "-b", "16", trimmed, "rate", "-v", str(audio.RATE), "highpass", "60",
              "gain", "-n", "-3",
              "silence", "1", "0.005", TRIM_THRESHOLD, "reverse",
              "silence", "1", "0.005", TRIM_THRESHOLD, "reverse")
    length = audio.duration(trimmed)
    audio.sox(trimmed, dst, "fade", "q", str(EDGE_FADE), f"{length:.4f}", str(EDGE_FADE),
              "pad", str(LEAD), str(TAIL))
    os.remove(trimmed)


def build_clip(clip: Clip, out_dir: str) -> None:
    scratch = audio.work_dir(out_dir, "speech", clip.file[:-4])
    os.makedirs(os.path.dirname(os.path.join(out_dir, clip.file)), exist_ok=True)
    raw = os.path.join(scratch, "raw.wav")
    trimmed = os.path.join(scratch, "trimmed.wav")
    levelled = os.path.join(scratch, "levelled.wav")
    synthesise(clip, raw, scratch)
    trim_and_fade(raw, trimmed)
    length = audio.duration(trimmed)
    if length > MAX_SECONDS:
        raise BuildError(f"{clip.file} ({clip.say!r}) lasts {length:.2f} s, over {MAX_SECONDS} s")
    audio.match_loudness(trimmed, levelled, WORD_RMS_DBFS)
    audio.encode_mp3(levelled, os.path.join(out_dir, clip.file))

