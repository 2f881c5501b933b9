"""FxRenderPng and FxRenderScene called from Python through ctypes: a process with no Qt at all
gets its PNGs, and loading the library brings no Qt library into it."""
import ctypes
import os
import struct
import sys


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", head[16:24])


def main():
    library, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    fx = ctypes.CDLL(library)
    fx.FxRenderPng.argtypes = [ctypes.c_int32, ctypes.c_char_p, ctypes.c_int32,
                               ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p]
    fx.FxRenderPng.restype = ctypes.c_int32
    fx.FxRenderScene.argtypes = [ctypes.c_char_p, ctypes.c_int32, ctypes.c_int32,
                                 ctypes.c_char_p]
    fx.FxRenderScene.restype = ctypes.c_int32

    meter = os.path.join(out, "meter.png").encode()
    assert fx.FxRenderPng(0, b"CLASSIC|CHAN=G", 50, 300, 180, meter) == 0
    assert png_size(meter) == (300, 180)

    scene = os.path.join(out, "scene.png").encode()
    text = b"ADD,VUMETER,A,0,0,200,120,40,,FLUO\nADD,LED,B,130,10,40,40,80,,GREEN\n"
    assert fx.FxRenderScene(text, 320, 200, scene) == 0
    assert png_size(scene) == (320, 200)

    missing = os.path.join(out, "none.png").encode()
    assert fx.FxRenderPng(13, b"", 0, 10, 10, missing) == -1
    assert not os.path.exists(missing)

    with open("/proc/self/maps") as maps:
        loaded = maps.read()
    assert "libQt" not in loaded, "the extension brought Qt into the process"
    print("ok")


if __name__ == "__main__":
    main()
