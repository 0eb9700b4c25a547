#!/usr/bin/env python3
"""Generate every picture and sound of VORLEK Classic 2.0.

Makes, next to this script:

    background-main.png    290 x 400  dark blue cloudy texture behind the main window
    background-about.png   300 x 160  the same texture for the About window
    background-scores.png  400 x 400  the same texture for the high-score window
    icon.png                64 x 64   window icon: bevelled blocks in the tile colours, transparent around
    icons/N.png             N x N     the same drawing for the desktop's icon theme, N = 16 to 256
    sound/*.wav                       each cue's wave, named in sound/waves.txt: the step cue a very
                                      short soft tick (about 30 ms), the landing cue a short low thud
                                      (about 120 ms), the row cue a bright chime (about 200 ms)

Run it from anywhere:

    python3 assets/generate.py
    python3 assets/generate.py --waves FOLDER    # only the waves, into FOLDER

Only the standard library is used and every random number comes from a fixed seed, so each run
rewrites the files byte for byte the same. The waves are 16-bit PCM, mono, 22050 Hz.
"""

import math
import os
import random
import struct
import sys
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------------
# PNG writer
# ---------------------------------------------------------------------------------------------


def png_chunk(kind, data):
    """One PNG chunk: length, type, data and the CRC over type and data."""
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def write_png(path, width, height, rows, channels):
    """Write 8-bit RGB (channels 3) or RGBA (channels 4) rows of flat byte values as a PNG.

    No time stamp or other varying chunk is written, so equal pixels give equal files.
    """
    colour_type = {3: 2, 4: 6}[channels]
    raw = bytearray()
    for row in rows:
        assert len(row) == width * channels
        raw.append(0)  # filter type None: the compressor does well enough on these sizes
        raw.extend(row)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(png_chunk(b"IHDR", header))
        out.write(png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(png_chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------
# Cloudy background: fractal value noise mapped onto a navy-to-blue ramp
# ---------------------------------------------------------------------------------------------

# Darkest navy, the blue of the cloud bodies and the softest highlight. The highlight is kept
# dark enough that white text still has a contrast ratio of about 8:1 on its brightest pixel.
NAVY = (5, 9, 30)
CLOUD = (18, 34, 80)
HIGHLIGHT = (46, 76, 140)

LATTICE_PERIOD = 64  # lattice points per side before an octave repeats; far more than any picture spans


def smoothstep(t):
    return t * t * (3.0 - 2.0 * t)


def value_noise_octave(rng, width, height, cell):
    """One octave of value noise in [0, 1): random lattice values blended between lattice points.

    Each octave lies at its own angle and offset, so the lattice's rows and columns do not line up
    from octave to octave into a visible square grain.
    """
    period = LATTICE_PERIOD
    lattice = [[rng.random() for _ in range(period)] for _ in range(period)]
    angle = rng.random() * 2.0 * math.pi
    cos_a, sin_a = math.cos(angle) / cell, math.sin(angle) / cell
    offset_u, offset_v = rng.random() * period, rng.random() * period
    field = []
    for y in range(height):
        row = []
        for x in range(width):
            u = x * cos_a - y * sin_a + offset_u
            v = x * sin_a + y * cos_a + offset_v
            iu, iv = math.floor(u), math.floor(v)
            fu, fv = smoothstep(u - iu), smoothstep(v - iv)
            top, bottom = lattice[iv % period], lattice[(iv + 1) % period]
            left, right = iu % period, (iu + 1) % period
            upper = top[left] + (top[right] - top[left]) * fu
            lower = bottom[left] + (bottom[right] - bottom[left]) * fu
            row.append(upper + (lower - upper) * fv)
        field.append(row)
    return field


def fractal_noise(seed, width, height, base_cell=110.0, octaves=6, persistence=0.5):
    """Sum of octaves, each at half the cell size and `persistence` times the weight of the one before,
    stretched to fill [0, 1]."""
    rng = random.Random(seed)
    total = [[0.0] * width for _ in range(height)]
    weight = 1.0
    cell = base_cell
    for _ in range(octaves):
        octave = value_noise_octave(rng, width, height, cell)
        for total_row, octave_row in zip(total, octave):
            for x, v in enumerate(octave_row):
                total_row[x] += v * weight
        weight *= persistence
        cell /= 2.0
    low = min(min(row) for row in total)
    high = max(max(row) for row in total)
    return [[(v - low) / (high - low) for v in row] for row in total]


def mix(a, b, t):
    return tuple(ca + (cb - ca) * t for ca, cb in zip(a, b))


def cloud_colour(n):
    """Map a noise value in [0, 1] to a colour: the low values stay navy, the high ones become clouds."""
    t = min(1.0, max(0.0, (n - 0.30) / 0.62))
    t = t ** 1.7  # keeps most of the picture deep navy; only the densest clouds get light
    if t < 0.5:
        return mix(NAVY, CLOUD, t / 0.5)
    return mix(CLOUD, HIGHLIGHT, (t - 0.5) / 0.5)


def cloudy_background(path, width, height, seed):
    field = fractal_noise(seed, width, height)
    grain = random.Random(seed + 1000)
    rows = []
    for field_row in field:
        row = bytearray()
        for n in field_row:
            # A touch of grain breaks up the banding of the 8-bit ramp in the smooth dark areas.
            jitter = (grain.random() - 0.5) * 2.0
            for channel in cloud_colour(n):
                row.append(min(255, max(0, int(round(channel + jitter)))))
        rows.append(row)
    write_png(path, width, height, rows, 3)


# ---------------------------------------------------------------------------------------------
# Icon: bevelled blocks in the tile colours
# ---------------------------------------------------------------------------------------------

# Face, light edge, shaded edge: the same colours as the game's tiles.
RED = ((0xB2, 0x00, 0x00), (0xFF, 0x00, 0x00), (0x90, 0x00, 0x00))
YELLOW = ((0xB2, 0xB2, 0x00), (0xFF, 0xFF, 0x00), (0x90, 0x90, 0x00))
GREEN = ((0x00, 0xB2, 0x00), (0x00, 0xFF, 0x00), (0x00, 0x90, 0x00))
CYAN = ((0x00, 0xB2, 0xB2), (0x00, 0xFF, 0xFF), (0x00, 0x90, 0x90))
BLUE = ((0x00, 0x00, 0xB2), (0x00, 0x00, 0xFF), (0x00, 0x00, 0x90))
OUTLINE = (0x00, 0x00, 0x00)

ICON_SIZE = 64
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)  # the sizes of the desktop's icon theme

# A letter V of five blocks, (column, row, colours), row 0 at the top; the colours sweep
# from red down the left arm to blue up the right one.
ICON_BLOCKS = [
    (0, 0, RED),
    (0, 1, YELLOW),
    (1, 2, GREEN),
    (2, 1, CYAN),
    (2, 0, BLUE),
]


def block_pixel(x, y, size, bevel, colours):
    """Colour of pixel (x, y) of a bevelled block laid out like the 19 x 19 tiles, scaled to `size`."""
    face, light, shade = colours
    last = size - 1
    if x == last or y == last:
        return OUTLINE
    if x >= last - bevel or y >= last - bevel:
        return shade  # as on the tiles, the shaded edge runs the full height and width
    if x < bevel or y < bevel:
        return light
    return face


def icon(path, size):
    block = size // 3  # three blocks side by side; the pixels left over frame them
    bevel = max(1, round(block * 2 / 21))  # the tiles' 1-pixel edges, widened so they still show
    pixels = [[None] * size for _ in range(size)]
    offset = (size - 3 * block) // 2
    for column, row, colours in ICON_BLOCKS:
        left = offset + column * block
        top = offset + row * block
        for y in range(block):
            for x in range(block):
                pixels[top + y][left + x] = block_pixel(x, y, block, bevel, colours)
    rows = []
    for pixel_row in pixels:
        row = bytearray()
        for pixel in pixel_row:
            row.extend((0, 0, 0, 0) if pixel is None else pixel + (255,))
        rows.append(row)
    write_png(path, size, size, rows, 4)


# ---------------------------------------------------------------------------------------------
# Sound synthesis
# ---------------------------------------------------------------------------------------------

RATE = 22050
PEAK_DBFS = -6.0


def sample_count(seconds):
    return int(round(seconds * RATE))


def low_passed_noise(rng, count, cutoff_hz, poles=1):
    """White noise through `poles` cascaded one-pole low-pass filters; each pole dulls it further."""
    alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff_hz / RATE)
    out = [rng.random() * 2.0 - 1.0 for _ in range(count)]
    for _ in range(poles):
        state = 0.0
        for i, x in enumerate(out):
            state += alpha * (x - state)
            out[i] = state
    return out


def fade(samples, fade_in_s, fade_out_s):
    """Raised-cosine fade-in and fade-out, so the cue starts and ends at silence without a click."""
    n_in = sample_count(fade_in_s)
    n_out = sample_count(fade_out_s)
    total = len(samples)
    out = list(samples)
    for i in range(n_in):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(n_out):
        out[total - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return out


def normalise(samples, peak_dbfs=PEAK_DBFS):
    """Scale so that the largest magnitude sits at `peak_dbfs` below full scale."""
    target = 10.0 ** (peak_dbfs / 20.0)
    peak = max(abs(s) for s in samples)
    return [s * target / peak for s in samples]


def write_wave(path, samples):
    """Write samples in [-1, 1] as 16-bit PCM mono at RATE."""
    frames = struct.pack("<%dh" % len(samples), *(int(round(s * 32767.0)) for s in samples))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def step_tick():
    """Soft tick, 30 ms: a quickly dying mid-high tone with a little dull noise for the attack.

    It restarts at every gravity step, up to hundreds of times a second in a fast drop, so it has
    almost no tail and no harsh top that would turn into a buzz.
    """
    count = sample_count(0.030)
    noise = low_passed_noise(random.Random(11), count, 2500.0)
    samples = []
    for i in range(count):
        t = i / RATE
        tone = math.sin(2.0 * math.pi * 1400.0 * t) * math.exp(-t / 0.006)
        click = noise[i] * math.exp(-t / 0.002)
        samples.append(tone + 1.5 * click)
    return fade(samples, 0.001, 0.008)


def landing_thud():
    """Low thud, 120 ms: a tone falling from 150 Hz to 55 Hz with a short muffled knock on top."""
    count = sample_count(0.120)
    noise = low_passed_noise(random.Random(23), count, 500.0, poles=3)
    samples = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        frequency = 55.0 + 95.0 * math.exp(-t / 0.025)
        phase += 2.0 * math.pi * frequency / RATE
        body = math.sin(phase) * math.exp(-t / 0.040)
        knock = noise[i] * math.exp(-t / 0.010)
        samples.append(body + 2.0 * knock)
    return fade(samples, 0.002, 0.030)


def row_chime():
    """Bright chime, 200 ms: two bell-like notes a fifth apart, each with a faint inharmonic partial."""
    count = sample_count(0.200)
    # (frequency in Hz, relative level, decay time in seconds)
    partials = [
        (1318.5, 1.00, 0.090),  # E6
        (1975.5, 0.70, 0.080),  # B6
        (1318.5 * 2.76, 0.18, 0.030),
        (1975.5 * 2.76, 0.12, 0.025),
    ]
    samples = []
    for i in range(count):
        t = i / RATE
        samples.append(sum(level * math.sin(2.0 * math.pi * f * t) * math.exp(-t / decay)
                           for f, level, decay in partials))
    return fade(samples, 0.002, 0.040)


# ---------------------------------------------------------------------------------------------


# Each cue's sound, by the cue's word in sound/waves.txt.
CUE_SOUNDS = {
    "step": step_tick,
    "landing": landing_thud,
    "row": row_chime,
}


def cue_waves():
    """The cues' words and wave files as sound/waves.txt lists them."""
    waves = []
    with open(os.path.join(HERE, "sound", "waves.txt"), encoding="utf-8") as listed:
        for line in listed:
            if line.strip() and not line.startswith("#"):
                word, name = line.split()
                waves.append((word, name))
    return waves


def write_waves(folder):
    """Every wave that sound/waves.txt lists, into folder; an error for a cue with no sound here."""
    os.makedirs(folder, exist_ok=True)
    for word, name in cue_waves():
        if word not in CUE_SOUNDS:
            sys.exit("generate.py: no sound is made for the cue '%s' of sound/waves.txt" % word)
        write_wave(os.path.join(folder, name), normalise(CUE_SOUNDS[word]()))


def main():
    if sys.argv[1:2] == ["--waves"] and len(sys.argv) == 3:
        write_waves(sys.argv[2])
        return
    cloudy_background(os.path.join(HERE, "background-main.png"), 290, 400, seed=1)
    cloudy_background(os.path.join(HERE, "background-about.png"), 300, 160, seed=2)
    cloudy_background(os.path.join(HERE, "background-scores.png"), 400, 400, seed=3)
    icon(os.path.join(HERE, "icon.png"), ICON_SIZE)
    icon_dir = os.path.join(HERE, "icons")
    os.makedirs(icon_dir, exist_ok=True)
    for size in ICON_SIZES:
        icon(os.path.join(icon_dir, "%d.png" % size), size)

    write_waves(os.path.join(HERE, "sound"))


if __name__ == "__main__":
    main()
