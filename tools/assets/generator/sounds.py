"""Short synthesised effects and a music loop, written as WAV and encoded to MP3 with lame."""
import array
import math
import os
import random
import subprocess
import wave

RATE = 22050


def n_of(seconds):
    return int(RATE * seconds)


def env(i, n, attack=0.01, release=0.3):
    t = i / RATE
    length = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / (release * length)) if release > 0 else 1.0
    return a * max(0.0, r)


def tone(freq, seconds, shape="sine", volume=0.5, attack=0.005, release=0.6, freq_end=None,
         vibrato=0.0):
    n = n_of(seconds)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if freq_end is None else freq + (freq_end - freq) * i / n
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 6 * i / RATE)
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = 0.6 if math.sin(phase) >= 0 else -0.6
        elif shape == "tri":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:  # saw
            v = ((phase / (2 * math.pi)) % 1.0) * 2 - 1
        out.append(v * volume * env(i, n, attack, release))
    return out


def noise(seconds, volume=0.4, seed=1, smooth=0.0, release=0.6, attack=0.005):
    rnd = random.Random(seed)
    n = n_of(seconds)
    out = []
    last = 0.0
    for i in range(n):
        v = rnd.uniform(-1, 1)
        last = last * smooth + v * (1 - smooth)
        out.append(last * volume * env(i, n, attack, release))
    return out


def silence(seconds):
    return [0.0] * n_of(seconds)


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def at(offset, part, total):
    out = [0.0] * n_of(total)
    start = n_of(offset)
    for i, v in enumerate(part):
        if start + i < len(out):
            out[start + i] += v
    return out


def tremolo(part, rate, depth=0.5):
    return [v * (1 - depth + depth * (0.5 + 0.5 * math.sin(2 * math.pi * rate * i / RATE)))
            for i, v in enumerate(part)]


def notes(freqs, step, shape="sine", volume=0.4, length=None):
    total = step * len(freqs) + (length or step)
    return mix(*[at(k * step, tone(f, length or step * 1.6, shape, volume), total)
                 for k, f in enumerate(freqs)])


def crackle(seconds, density, seed):
    rnd = random.Random(seed)
    out = [0.0] * n_of(seconds)
    for _ in range(int(density * seconds)):
        start = rnd.randrange(len(out))
        burst = noise(rnd.uniform(0.005, 0.02), rnd.uniform(0.2, 0.5), rnd.randrange(1000))
        for i, v in enumerate(burst):
            if start + i < len(out):
                out[start + i] += v
    return out


NOTE = {name: 440.0 * 2 ** ((k - 9) / 12.0) for k, name in
        enumerate(["C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "A#4", "B4"])}


def note(name, octave_shift=0):
    return NOTE[name] * 2 ** octave_shift


def music():
    beat = 0.6
    chords = [("C4", "E4", "G4"), ("A4", "C4", "E4"), ("F4", "A4", "C4"), ("G4", "B4", "D4")]
    melody = ["E4", "G4", "C4", "G4", "E4", "A4", "C4", "A4", "F4", "A4", "C4", "A4", "D4", "G4",
              "B4", "G4"]
    total = beat * 16 * 2
    parts = []
    for bar in range(8):
        chord = chords[bar % 4]
        start = bar * beat * 4
        parts.append(at(start, tone(note(chord[0], -2), beat * 3.8, "tri", 0.28, release=0.3),
                        total))
        for k in range(4):
            f = note(melody[(bar % 4) * 4 + k], 1 if bar % 2 else 0)
            parts.append(at(start + k * beat, tone(f, beat * 0.9, "sine", 0.16, release=0.7),
                            total))
            parts.append(at(start + k * beat, noise(0.03, 0.05, bar * 4 + k), total))
    return mix(*parts)


RECIPES = {
    "click_btn": lambda: tone(1200, 0.07, "sine", 0.6, release=0.8),
    "lingling": lambda: notes([1568, 2093], 0.12, "sine", 0.4, 0.45),
    "dress": lambda: notes([1047, 1319, 1568, 2093], 0.07, "sine", 0.35, 0.3),
    "anniuA": lambda: tone(700, 0.09, "sine", 0.6, freq_end=300),
    "chuansong": lambda: mix(tone(110, 1.0, "saw", 0.15, release=0.02, attack=0.02),
                             tremolo(noise(1.0, 0.12, 5, 0.7, 0.02, 0.02), 8)),
    "daomianfen": lambda: noise(1.0, 0.25, 6, 0.85, 0.1, 0.05),
    "daoyeti": lambda: mix(noise(1.0, 0.18, 7, 0.9, 0.1, 0.05),
                           *[at(k * 0.16, tone(500 + 90 * (k % 3), 0.08, "sine", 0.25,
                                               freq_end=900), 1.0) for k in range(6)]),
    "jidanpo": lambda: mix(noise(0.12, 0.7, 8, 0.2), tone(160, 0.12, "sine", 0.5, freq_end=90)),
    "jiaobanji": lambda: tremolo(tone(220, 1.0, "saw", 0.22, release=0.02, attack=0.02), 12, 0.4),
    "kaizhamen": lambda: mix(tone(300, 0.35, "square", 0.2, freq_end=620),
                             noise(0.35, 0.1, 9, 0.6)),
    "yamian": lambda: mix(tone(420, 0.3, "tri", 0.5, freq_end=110), noise(0.1, 0.3, 10, 0.5)),
    "paiqi": lambda: noise(0.6, 0.35, 11, 0.3, 0.8, 0.02),
    "dahuo": lambda: mix(noise(0.45, 0.35, 12, 0.6, 0.5, 0.15), tone(90, 0.45, "sine", 0.3)),
    "youzha": lambda: mix(crackle(1.0, 90, 13), noise(1.0, 0.05, 14, 0.5, 0.02, 0.02)),
    "lvdeng": lambda: seq(tone(880, 0.12, "sine", 0.4), silence(0.13), tone(880, 0.12, "sine", 0.4),
                          silence(0.63)),
    "hongdeng": lambda: seq(tone(620, 0.25, "square", 0.25, release=0.1), tone(460, 0.25, "square",
                                                                              0.25, release=0.1),
                            silence(0.5)),
    "jijiang": lambda: tone(300, 1.0, "sine", 0.3, vibrato=0.15, release=0.05),
    "satang": lambda: seq(*[seq(noise(0.08, 0.3, 20 + k, 0.1, 0.7), silence(0.045))
                            for k in range(8)]),
    "xiao": lambda: seq(*[tone(700 + 120 * k, 0.1, "sine", 0.45, freq_end=1000 + 120 * k)
                          for k in range(4)]),
    "chidongxi": lambda: seq(*[seq(noise(0.12, 0.4, 30 + k, 0.8, 0.6), silence(0.21))
                               for k in range(3)]),
    "gaoxing": lambda: notes([523, 659, 784, 1047], 0.13, "tri", 0.4, 0.4),
    "shengqi": lambda: notes([392, 349, 330, 294], 0.2, "tri", 0.4, 0.35),
    "hecai": lambda: mix(notes([523, 659, 784, 1047, 1319], 0.1, "square", 0.18, 0.6),
                         at(0.3, noise(0.9, 0.12, 40, 0.4, 0.7, 0.2), 1.3)),
    "xiangji": lambda: seq(noise(0.03, 0.7, 41, 0.1), silence(0.08), noise(0.05, 0.6, 42, 0.1)),
    "doudou": lambda: tone(300, 0.32, "sine", 0.5, freq_end=500, vibrato=0.2),
    "tanchukuang": lambda: tone(400, 0.25, "sine", 0.45, freq_end=1100),
    "tanjinkuang": lambda: notes([784, 1175], 0.09, "sine", 0.4, 0.25),
    "bg": music,
}


def build(name, path, scratch):
    """Synthesises the sound called name and writes it as MP3 at path."""
    key = name.rsplit("/", 1)[-1][:-4]
    samples = RECIPES[key]()
    peak = max(1e-6, max(abs(v) for v in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    data = array.array("h", (int(max(-1.0, min(1.0, v * scale)) * 32000) for v in samples))
    wav = os.path.join(scratch, key + ".wav")
    with wave.open(wav, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())
    subprocess.run(["lame", "--silent", "--noreplaygain", "-m", "m", "-b",
                    "96" if key == "bg" else "64", wav, path], check=True)
    os.remove(wav)
