#!/usr/bin/env bash
# decay() returns effect arguments that are meant to split into words where used.
# shellcheck disable=SC2046
# Synthesises every Quiverpop sound clip with sox and writes them to assets/sounds/.
#
# Needs only the `sox` package (on Debian it pulls in libsox-fmt-base, which carries the
# Ogg Vorbis writer). Output is byte-for-byte repeatable: sox runs in repeatable mode
# (-R), so noise sources and dither are seeded the same way on every run.
#
# Usage: tools/make_sounds.sh          (from any directory)
set -euo pipefail

script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out_dir="$(cd "$script_dir/.." && pwd)/assets/sounds"

readonly FX_RATE=44100
# The tune is long, so it runs at half rate to stay small; it has little above 8 kHz.
readonly MUSIC_RATE=22050
# Effects are levelled by their loudest 50 ms, the tune by its average; the tune sits
# below the effects so they cut through it.
readonly FX_LOUDNESS_DB=-14
# Drawing and flight play on every shot, so they sit a little under the rewards.
readonly HANDLING_LOUDNESS_DB=-16
readonly UI_LOUDNESS_DB=-18
readonly MUSIC_LOUDNESS_DB=-21
# Vorbis adds a little overshoot on decode, so the ceiling leaves room for it.
readonly PEAK_CEILING_DB=-1.5

if ! command -v sox >/dev/null; then
    echo "make_sounds: sox not found (apt-get install sox)" >&2
    exit 1
fi
if [[ "$(sox -h)" != *" vorbis "* ]]; then
    echo "make_sounds: this sox cannot write Ogg Vorbis (apt-get install libsox-fmt-base)" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Clips are built here and replace the old set only once all of them are made.
clips_dir="$work/clips"

# Repeatable mode; warnings stay on so that any clipping shows up.
sx() { sox -R "$@"; }

# Floating-point math for the few places bash integers cannot do.
calc() { awk "BEGIN { printf \"%.6f\", ($1) }"; }

# Exponential decay of DB_PER_SEC over the whole input, as synth effect arguments (meant to
# be expanded unquoted). The exp wave with 0% rise peaks at once and falls 2*p2 dB over one
# cycle; p2 tops out at 100, so fast decays get shorter cycles (whole dB per second only).
# Every sound shaped with it ends well inside one cycle: it would jump back to full level.
decay() {
    local db_per_sec="$1"
    if ((db_per_sec > 100)); then
        echo "synth 0 exp amod $(calc "$db_per_sec / 200") 0 0 0 100"
    else
        echo "synth 0 exp amod 0.5 0 0 0 $db_per_sec"
    fi
}

# Frequency in Hz of a note such as A4, C#5 or Bb3 (equal temperament, A4 = 440 Hz).
note_hz() {
    awk -v note="$1" 'BEGIN {
        split("9 11 0 2 4 5 7", base)
        semitone = base[index("ABCDEFG", substr(note, 1, 1))]
        rest = substr(note, 2)
        if (substr(rest, 1, 1) == "#") { semitone++; rest = substr(rest, 2) }
        else if (substr(rest, 1, 1) == "b") { semitone--; rest = substr(rest, 2) }
        printf "%.4f", 440 * 2 ^ ((12 * (rest + 1) + semitone - 69) / 12)
    }'
}

# Harmonics 1, 2 and 4 of FREQ (Hz) struck and left to decay: a soft mallet or bell.
# LEN is any sox time, so the tune can give exact sample counts.
mallet() {
    local out="$1" rate="$2" len="$3" freq="$4" db_per_sec="$5"
    sx -r "$rate" -c 3 -n "$out" \
        synth "$len" sine "$freq" sine "$(calc "$freq * 2")" sine "$(calc "$freq * 4")" \
        remix 1v0.75,2v0.18,3v0.07 $(decay "$db_per_sec") fade t 0.003 "$len" 0.02 gain -6
}

# Loudness in dB of the loudest 50 ms, after a rough ear weighting (less bass, a little
# more presence), so a boom and a click can be matched by ear rather than by peak.
short_term_loudness() {
    sx "$1" -t dat - highpass 60 treble 4 1500 | awk '
        /^;/ { next }
        { s[n++] = $2 * $2 }
        END {
            w = int(0.05 * rate); if (w > n) w = n
            for (i = 0; i < w; i++) sum += s[i]
            best = sum
            for (i = w; i < n; i++) { sum += s[i] - s[i - w]; if (sum > best) best = sum }
            printf "%.2f", 10 * log(best / w) / log(10)
        }' rate="$(soxi -r "$1")"
}

average_loudness() {
    sx "$1" -n highpass 60 treble 4 1500 stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'
}

peak_db() {
    sx "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }'
}

# Levels WAV to TARGET dB of LOUDNESS (short_term or average), never past the peak
# ceiling, and encodes it as Ogg Vorbis at QUALITY.
finish() {
    local wav="$1" name="$2" target="$3" loudness="$4" quality="$5"
    local level peak gain
    level="$("${loudness}_loudness" "$wav")"
    peak="$(peak_db "$wav")"
    gain="$(calc "($target - $level) < ($PEAK_CEILING_DB - $peak) ? \
        ($target - $level) : ($PEAK_CEILING_DB - $peak)")"
    sx "$wav" -C "$quality" "$clips_dir/$name.ogg" gain "$gain"
}

fx_finish() { finish "$1" "$2" "${3:-$FX_LOUDNESS_DB}" short_term 3; }

# Mixes layers given as "WEIGHT FILE" pairs into OUT, each starting at time 0. Weights
# are scaled to sum to 1, so the mix cannot clip; finish() sets the real level later.
mix() {
    local out="$1"
    shift
    local pairs=("$@") total=0 i args=()
    for ((i = 0; i < ${#pairs[@]}; i += 2)); do
        total="$(calc "$total + ${pairs[i]}")"
    done
    for ((i = 0; i < ${#pairs[@]}; i += 2)); do
        args+=(-v "$(calc "${pairs[i]} / $total")" "${pairs[i + 1]}")
    done
    sx -m "${args[@]}" "$out"
}

make_draw() {
    local d="$work/draw"
    # Two fibres slipping at quickening, unrelated rates, rung through a woody resonance:
    # the pulses never fall into a steady buzz, so it creaks.
    sx -r $FX_RATE -c 2 -n "$d-creak.wav" synth 0.5 sawtooth 18/52 sawtooth 25/63 \
        remix 1v0.6,2v0.4 gain -12 highpass 500 bandpass 1300 4q bandpass 2600 6q gain -n -6
    # The string's rising tension.
    sx -r $FX_RATE -n "$d-tension.wav" synth 0.5 triangle 150/230 gain -12 lowpass 1500 \
        gain -n -6
    # Fibres rubbing: faint breathy noise that grows as the bow bends.
    sx -r $FX_RATE -n "$d-rub.wav" synth 0.5 pinknoise gain -12 bandpass 3200 1.5q \
        fade q 0.4 0.5 0.05 gain -n -6
    mix "$d-mix.wav" 1 "$d-creak.wav" 0.35 "$d-tension.wav" 0.25 "$d-rub.wav"
    sx "$d-mix.wav" "$d.wav" fade q 0.08 0.5 0.12
    fx_finish "$d.wav" draw "$HANDLING_LOUDNESS_DB"
}

# sox's bend delays its output by one 40 ms analysis frame; a bent sound is made this much
# longer and trimmed back at the head, so it starts on time.
readonly BEND_LATENCY=0.04

make_release() {
    local r="$work/release"
    # The string's twang: a plucked low note whose pitch sags as it settles.
    sx -r $FX_RATE -n "$r-string.wav" synth "$(calc "0.3 + $BEND_LATENCY")" pluck 196 gain -12 \
        bend 0.015,-250,0.2 trim $BEND_LATENCY overdrive 6 lowpass 3500 gain -n -6
    # The snap of the string leaving the fingers.
    sx -r $FX_RATE -n "$r-snap.wav" synth 0.02 whitenoise gain -12 highpass 1800 lowpass 7000 \
        fade t 0.001 0.02 0.015 pad 0 0.28 gain -n -6
    mix "$r-mix.wav" 1 "$r-string.wav" 0.3 "$r-snap.wav"
    sx "$r-mix.wav" "$r.wav" fade t 0.002 0.3 0.18
    fx_finish "$r.wav" release
}

make_swoosh() {
    local s="$work/swoosh"
    # Band of air whose pitch climbs as the arrow nears and falls as it passes.
    sx -r $FX_RATE -n "$s.wav" synth "$(calc "0.4 + $BEND_LATENCY")" pinknoise gain -12 \
        highpass 300 bandpass 1100 0.9q bend 0,600,0.18 0,-900,0.2 trim $BEND_LATENCY \
        lowpass 6000 fade h 0.16 0.4 0.24 gain -n -6
    fx_finish "$s.wav" swoosh "$HANDLING_LOUDNESS_DB"
}

make_pop() {
    local p="$work/pop"
    # The bubble's skin snapping: a fast upward sine sweep that dies away quickly.
    sx -r $FX_RATE -n "$p-blip.wav" synth 0.08 sine 360/1400 $(decay 150) \
        fade t 0.002 0.08 0.025 gain -6
    # A smaller droplet right behind it makes it juicy.
    sx -r $FX_RATE -n "$p-drop.wav" synth 0.05 sine 650/1800 $(decay 200) \
        fade t 0.002 0.05 0.02 pad 0.035 gain -6
    # A soft wet click on the attack.
    sx -r $FX_RATE -n "$p-click.wav" synth 0.006 pinknoise gain -12 bandpass 2500 1q \
        fade t 0.001 0.006 0.004 gain -n -6
    mix "$p-mix.wav" 1 "$p-blip.wav" 0.55 "$p-drop.wav" 0.3 "$p-click.wav"
    sx "$p-mix.wav" "$p.wav" pad 0 0.12 fade t 0 0.2 0.08
    fx_finish "$p.wav" pop
}

make_click() {
    local c="$work/click"
    sx -r $FX_RATE -n "$c-tone.wav" synth 0.05 sine 1400/900 $(decay 400) \
        fade t 0.001 0.05 0.015 gain -6
    sx -r $FX_RATE -n "$c-tick.wav" synth 0.004 pinknoise gain -12 lowpass 5000 \
        fade t 0.0005 0.004 0.003 gain -n -6
    mix "$c.wav" 1 "$c-tone.wav" 0.3 "$c-tick.wav"
    finish "$c.wav" click "$UI_LOUDNESS_DB" short_term 3
}

make_coin() {
    local c="$work/coin"
    # Two rising bell notes, B5 then E6, the second left to ring.
    mallet "$c-low.wav" $FX_RATE 0.085 987.77 30
    mallet "$c-high.wav" $FX_RATE 0.42 1318.51 14
    sx "$c-low.wav" "$c-high.wav" "$c.wav" fade t 0 -0 0.1
    fx_finish "$c.wav" coin
}

make_target_hit() {
    local t="$work/target_hit"
    # The body of the thunk: a dull falling sine.
    sx -r $FX_RATE -n "$t-thud.wav" synth 0.16 sine 170/55 $(decay 120) \
        fade t 0.002 0.16 0.04 gain -6
    # The wood of the target taking the point.
    sx -r $FX_RATE -n "$t-wood.wav" synth 0.05 brownnoise $(decay 300) gain -12 \
        bandpass 900 1.2q fade t 0.001 0.05 0.02 gain -n -6
    # The shaft quivering after it lands.
    sx -r $FX_RATE -n "$t-quiver.wav" synth 0.3 triangle 210 $(decay 60) gain -12 \
        tremolo 22 90 lowpass 1200 fade t 0.01 0.3 0.08 pad 0.03 gain -6
    mix "$t.wav" 1 "$t-thud.wav" 0.6 "$t-wood.wav" 0.25 "$t-quiver.wav"
    fx_finish "$t.wav" target_hit
}

make_star() {
    local s="$work/star" notes=(1046.50 1318.51 1567.98 2093.00 2637.02) i=0 layers=()
    # A quick upward glitter of high bells with a little shimmer.
    for freq in "${notes[@]}"; do
        mallet "$s-$i-bell.wav" $FX_RATE 0.4 "$freq" 24
        sx "$s-$i-bell.wav" "$s-$i.wav" pad "$(calc "$i * 0.045")" 0.2
        layers+=(0.7 "$s-$i.wav")
        i=$((i + 1))
    done
    sx -r $FX_RATE -n "$s-shimmer.wav" synth 0.5 whitenoise gain -12 highpass 6000 tremolo 30 80 \
        fade h 0.05 0.5 0.35 pad 0 0.28 gain -n -6
    mix "$s-mix.wav" "${layers[@]}" 0.12 "$s-shimmer.wav"
    sx "$s-mix.wav" "$s.wav" echo 0.9 0.7 70 0.25 fade t 0 0.75 0.2
    fx_finish "$s.wav" star
}

# Warm brass-like note: sawtooth and square softened by a low-pass, short swell.
horn() {
    local out="$1" len="$2" freq="$3"
    sx -r $FX_RATE -c 2 -n "$out" synth "$len" sawtooth "$freq" square "$freq" \
        remix 1v0.6,2v0.25 gain -12 lowpass 2200 lowpass 3500 \
        fade h 0.015 "$len" "$(calc "$len * 0.3")" gain -n -8
}

make_win() {
    local w="$work/win"
    # C5 E5 G5 C6 - G5 C6: a short climb that lands on a held tonic over a C chord.
    local melody=("0.13 523.25" "0.13 659.26" "0.13 783.99" "0.3 1046.50" "0.12 783.99"
        "0.55 1046.50")
    local i=0 parts=()
    for note in "${melody[@]}"; do
        read -r len freq <<<"$note"
        horn "$w-lead-$i.wav" "$len" "$freq"
        parts+=("$w-lead-$i.wav")
        i=$((i + 1))
    done
    sx "${parts[@]}" "$w-lead.wav"
    sx -r $FX_RATE -c 3 -n "$w-chord.wav" synth 0.55 triangle 523.25 triangle 659.26 \
        triangle 783.99 remix 1,2,3 gain -12 lowpass 2500 fade h 0.03 0.55 0.4 pad 0.81 \
        gain -n -6
    mix "$w-mix.wav" 1 "$w-lead.wav" 0.55 "$w-chord.wav"
    # The notes take 1.36 s; the room's tail carries the last chord out to 1.5 s.
    sx "$w-mix.wav" "$w-padded.wav" pad 0 0.14
    sx "$w-padded.wav" "$w.wav" reverb 25 50 40 fade t 0 1.5 0.3
    fx_finish "$w.wav" win
}

make_lose() {
    local l="$work/lose"
    # G4, F#4, then F4 sagging to D4 with a sad wobble: a gentle "aww".
    # The glides are linear: sox's exponential sweep breaks non-sine waves when it falls.
    local melody=("0.24 392.00:385" "0.24 369.99:363" "0.52 349.23:293.66")
    local i=0 parts=()
    for note in "${melody[@]}"; do
        read -r len freq <<<"$note"
        sx -r $FX_RATE -c 2 -n "$l-$i.wav" synth "$len" triangle "$freq" sine "$freq" \
            remix 1v0.6,2v0.4 gain -12 lowpass 1400 fade h 0.03 "$len" 0.08 gain -n -6
        parts+=("$l-$i.wav")
        i=$((i + 1))
    done
    sx "${parts[@]}" "$l-line.wav"
    sx "$l-line.wav" "$l.wav" tremolo 5.5 25 fade q 0.01 -0 0.35
    fx_finish "$l.wav" lose
}

make_powerup() {
    local p="$work/powerup"
    # Warbling tones that climb two octaves, over a brightening rush of air.
    sx -r $FX_RATE -c 2 -n "$p-tones.wav" synth 0.8 sine 330/1320 triangle 660/2640 \
        remix 1v0.7,2v0.3 gain -12 tremolo 18 70 lowpass 7000 gain -n -6
    sx -r $FX_RATE -n "$p-air.wav" synth "$(calc "0.8 + $BEND_LATENCY")" pinknoise gain -12 \
        bandpass 1500 1q bend 0,1200,0.7 trim $BEND_LATENCY lowpass 7000 fade h 0.5 0.8 0.2 \
        gain -n -6
    mix "$p-mix.wav" 1 "$p-tones.wav" 0.2 "$p-air.wav"
    sx "$p-mix.wav" "$p.wav" echo 0.9 0.7 60 0.3 fade h 0.12 0.8 0.25
    fx_finish "$p.wav" powerup
}

make_bomb() {
    local b="$work/bomb"
    # A low rumble and a falling sub tone; only a dull puff on top, so it stays soft.
    sx -r $FX_RATE -n "$b-rumble.wav" synth 0.75 brownnoise $(decay 45) gain -12 lowpass 320 \
        lowpass 320 fade t 0.005 0.75 0.3 gain -n -6
    sx -r $FX_RATE -n "$b-sub.wav" synth 0.5 sine 95/38 $(decay 50) \
        fade t 0.004 0.5 0.15 gain -6
    sx -r $FX_RATE -n "$b-puff.wav" synth 0.12 pinknoise $(decay 150) gain -12 lowpass 1800 \
        fade t 0.003 0.12 0.05 gain -n -6
    mix "$b-mix.wav" 1 "$b-rumble.wav" 0.8 "$b-sub.wav" 0.35 "$b-puff.wav"
    # The room's tail takes it from 0.75 s to 0.9 s.
    sx "$b-mix.wav" "$b-padded.wav" pad 0 0.15
    # Brown noise drifts; the high-pass takes out the offset it leaves.
    sx "$b-padded.wav" "$b.wav" reverb 30 60 50 highpass 30 fade t 0 0.9 0.3
    fx_finish "$b.wav" bomb
}

# ---- The background tune -------------------------------------------------------------
# 125 bpm in 4/4, twelve bars of C - G - Am - F. At 22050 Hz a sixteenth note is exactly
# 2646 samples, so every note and the loop itself fall on whole samples.
readonly STEP=2646
readonly BAR_STEPS=16
readonly BARS=12
readonly LOOP_SAMPLES=$((STEP * BAR_STEPS * BARS))

# Lead melody in "NOTE:SIXTEENTHS" tokens, one bar per line; "r" is a rest.
readonly MELODY="
E5:2 G5:2 C6:4 B5:2 G5:2 E5:4
D5:2 G5:2 B5:4 A5:2 G5:2 D5:4
C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 E5:2
F5:4 A5:4 G5:6 r:2
G5:2 E5:2 G5:2 C6:2 E6:4 D6:2 C6:2
B5:4 G5:2 B5:2 D6:4 C6:2 B5:2
A5:4 E5:2 A5:2 C6:4 B5:2 A5:2
G5:2 F5:2 E5:2 D5:2 E5:4 G5:4
E6:6 D6:2 C6:4 G5:4
D6:6 C6:2 B5:4 G5:4
C6:4 B5:2 A5:2 E5:4 A5:4
F5:4 A5:4 G5:4 D5:4
"
# Bass: root, fifth, octave, fifth in quarter notes; the last bar turns back to C via G.
readonly BASS="
C3:4 G3:4 C4:4 G3:4
G2:4 D3:4 G3:4 D3:4
A2:4 E3:4 A3:4 E3:4
F2:4 C3:4 F3:4 C3:4
C3:4 G3:4 C4:4 G3:4
G2:4 D3:4 G3:4 D3:4
A2:4 E3:4 A3:4 E3:4
F2:4 C3:4 F3:4 C3:4
C3:4 G3:4 C4:4 G3:4
G2:4 D3:4 G3:4 D3:4
A2:4 E3:4 A3:4 E3:4
F2:4 C3:4 G2:4 D3:4
"
# Held chords under it all, as "ROOT,THIRD,FIFTH:SIXTEENTHS".
readonly PADS="
C4,E4,G4:16 B3,D4,G4:16 C4,E4,A4:16 C4,F4,A4:16
C4,E4,G4:16 B3,D4,G4:16 C4,E4,A4:16 C4,F4,A4:16
C4,E4,G4:16 B3,D4,G4:16 C4,E4,A4:16 C4,F4,A4:8 B3,D4,G4:8
"

rest() { sx -r $MUSIC_RATE -n "$1" trim 0 "$2"s; }

lead_note() { mallet "$1" $MUSIC_RATE "$2"s "$(note_hz "$3")" 9; }

bass_note() {
    local out="$1" samples="$2" note="$3"
    sx -r $MUSIC_RATE -c 2 -n "$out" synth "$samples"s sine "$note" triangle "$note" \
        remix 1v0.7,2v0.3 $(decay 14) gain -12 \
        lowpass 900 fade t 0.006 "$samples"s 0.05 gain -6
}

pad_chord() {
    local out="$1" samples="$2" chord="$3"
    local notes
    IFS=, read -r -a notes <<<"$chord"
    sx -r $MUSIC_RATE -c 3 -n "$out" synth "$samples"s \
        triangle "${notes[0]}" triangle "${notes[1]}" triangle "${notes[2]}" \
        remix 1,2,3 gain -12 lowpass 1100 fade h 0.25 "$samples"s 0.35 gain -n -6
}

# Renders a token list with INSTRUMENT into OUT, one file per note, then joins them.
render_part() {
    local out="$1" instrument="$2" tokens="$3"
    local i=0 parts=() token pitch steps
    for token in $tokens; do
        pitch="${token%%:*}"
        steps="${token##*:}"
        local part="$out.$i.wav"
        if [[ "$pitch" == r ]]; then
            rest "$part" $((steps * STEP))
        else
            "$instrument" "$part" $((steps * STEP)) "$pitch"
        fi
        parts+=("$part")
        i=$((i + 1))
    done
    sx "${parts[@]}" "$out"
}

kick_hit() {
    sx -r $MUSIC_RATE -n "$1" synth "$2"s sine 130/48 $(decay 90) \
        fade t 0.002 "$2"s 0.03 gain -6
}

snare_hit() {
    sx -r $MUSIC_RATE -n "$1" synth "$2"s pinknoise $(decay 110) gain -12 \
        bandpass 1800 0.8q fade t 0.002 "$2"s 0.03 gain -n -6
}

hat_hit() {
    sx -r $MUSIC_RATE -n "$1" synth "$2"s whitenoise $(decay 400) gain -12 \
        highpass 7000 fade t 0.001 "$2"s 0.02 gain -n -6
}

# One bar of the light beat, repeated for the whole loop.
render_beat() {
    local b="$work/beat"
    render_part "$b-kick-bar.wav" kick_hit "x:8 x:8"
    render_part "$b-snare-bar.wav" snare_hit "r:4 x:8 x:4"
    render_part "$b-hat-bar.wav" hat_hit "x:2 x:2 x:2 x:2 x:2 x:2 x:2 x:2"
    mix "$b-bar.wav" 1 "$b-kick-bar.wav" 0.22 "$b-snare-bar.wav" 0.1 "$b-hat-bar.wav"
    sx "$b-bar.wav" "$b.wav" repeat $((BARS - 1))
}

# Joins three copies of IN into OUT through any EFFECTS given, peak-normalised so that the
# mix weights alone set the balance of the parts.
thrice() {
    local in="$1" out="$2"
    shift 2
    sx "$in" "$in" "$in" "$out" "$@" gain -n -6
}

# Fails loudly if a part does not fill the loop exactly (a miscounted bar in the score).
expect_loop_length() {
    local samples
    samples="$(soxi -s "$1")"
    if ((samples != LOOP_SAMPLES)); then
        echo "make_sounds: $(basename "$1") has $samples samples, the loop $LOOP_SAMPLES" >&2
        exit 1
    fi
}

make_music() {
    local m="$work/music" part
    render_part "$m-lead.wav" lead_note "$MELODY"
    render_part "$m-bass.wav" bass_note "$BASS"
    render_part "$m-pads.wav" pad_chord "$PADS"
    render_beat
    for part in "$m-lead.wav" "$m-bass.wav" "$m-pads.wav" "$work/beat.wav"; do
        expect_loop_length "$part"
    done
    # The echo and room tails of the loop's end must sound over its start. Everything runs
    # three times through the effects and only the middle pass is kept: its head carries
    # the tails of the pass before, and its end runs straight into the next one, so nothing
    # marks the seam when the game loops it.
    thrice "$m-lead.wav" "$m-lead3.wav" echo 0.9 0.9 360 0.18 trim 0 $((3 * LOOP_SAMPLES))s
    thrice "$m-bass.wav" "$m-bass3.wav"
    thrice "$m-pads.wav" "$m-pads3.wav"
    thrice "$work/beat.wav" "$m-beat3.wav"
    mix "$m-mix3.wav" 1 "$m-lead3.wav" 0.6 "$m-bass3.wav" 0.35 "$m-pads3.wav" \
        1 "$m-beat3.wav"
    sx "$m-mix3.wav" "$m-room3.wav" reverb 20 60 50
    sx "$m-room3.wav" "$m.wav" trim ${LOOP_SAMPLES}s ${LOOP_SAMPLES}s
    finish "$m.wav" music_loop "$MUSIC_LOUDNESS_DB" average 3
}

readonly CLIPS="
draw|bow string creaking as it is drawn
release|string twang as the arrow is loosed
swoosh|arrow in flight
pop|bubble popping
click|soft UI button click
coin|two-note coin chime
target_hit|arrow thunking into a target
star|sparkle for each star on the result panel
win|short happy fanfare
lose|gentle descending \"aww\"
powerup|rising magic whoosh
bomb|soft cartoon boom
music_loop|background tune, loops seamlessly
"

write_index() {
    local index="$clips_dir/README.md" name what
    {
        echo "# Sounds"
        echo
        echo "Generated by \`tools/make_sounds.sh\` (sox only); rerun it rather than editing these."
        echo "All clips are mono Ogg Vorbis."
        echo
        echo "| file | what it is | duration |"
        echo "| --- | --- | --- |"
        while IFS='|' read -r name what; do
            [[ -n "$name" ]] || continue
            printf '| %s.ogg | %s | %.2f s |\n' "$name" "$what" "$(soxi -D "$clips_dir/$name.ogg")"
        done <<<"$CLIPS"
    } >"$index"
}

mkdir -p "$clips_dir" "$out_dir"
make_draw
make_release
make_swoosh
make_pop
make_click
make_coin
make_target_hit
make_star
make_win
make_lose
make_powerup
make_bomb
make_music
write_index
rm -f "$out_dir"/*.ogg
mv "$clips_dir"/* "$out_dir"/
made=("$out_dir"/*.ogg)
echo "make_sounds: wrote ${#made[@]} clips and README.md to $out_dir"
