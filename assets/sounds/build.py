"""Sound stage: spoken letter names and words, effects and the music loop.

usage: build.py OUT_DIR
"""

import functools
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from common.jobs import Job, main, require_tools, run_jobs  # noqa: E402
from common import packs  # noqa: E402
from sounds import contact_sheet, effects, lexicon, music, speech  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MUSIC_FILE = "BG_MUSIC.mp3"


def code_sources(*modules: str) -> list:
    return [os.path.join(HERE, m + ".py") for m in modules]


def build(out_dir: str) -> None:
    require_tools("sox", "soxi", "lame")
    if speech.engine() == "espeak-ng":
        require_tools("espeak-ng")
        print("[sounds] festival not found: speaking with espeak-ng instead", flush=True)
    os.makedirs(out_dir, exist_ok=True)
    jobs = []
    clips = [c for p in packs.all_packs() for c in lexicon.own_clips(p)]
    for clip in clips:
        jobs.append(Job(
            name=clip.file, outputs=[os.path.join(out_dir, clip.file)],
            run=functools.partial(speech.build_clip, clip, out_dir),
            key=f"{speech.engine()}|{clip!r}",
            sources=code_sources("speech", "audio")))
    for name in effects.EFFECTS:
        jobs.append(Job(
            name=name, outputs=[os.path.join(out_dir, name)],
            run=functools.partial(effects.build_effect, name, out_dir), key=name,
            sources=code_sources("effects", "mixing", "audio")))
    jobs.append(Job(
        name=MUSIC_FILE, outputs=[os.path.join(out_dir, MUSIC_FILE)],
        run=functools.partial(music.build_music, out_dir, MUSIC_FILE), key=MUSIC_FILE,
        sources=code_sources("music", "mixing", "audio")))
    # Longest first, so the music does not start last on a small machine.
    jobs.sort(key=lambda j: j.name != MUSIC_FILE)
    run_jobs("sounds", jobs)
    # The sheet reads the finished mp3 files, so it runs after them.
    shown = list(effects.EFFECTS) + [MUSIC_FILE]
    sheet = os.path.join(os.path.dirname(out_dir), "contact_sheets", "sounds.png")
    run_jobs("sounds", [Job("contact sheet", [sheet],
                            functools.partial(contact_sheet.write_sheet, out_dir, shown, sheet),
                            key="sheet", sources=[os.path.join(out_dir, n) for n in shown] +
                            code_sources("contact_sheet"))])


if __name__ == "__main__":
    main("sounds", build)
