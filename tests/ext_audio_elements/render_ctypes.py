"""FxRenderPng and FxRenderScene called from Python through ctypes: a process with no Qt
application gets its PNGs, and rendering makes no application object and starts no thread (the
library links the shared Qt for its dialog views, which only the runtime's process uses)."""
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

    core = ctypes.CDLL("libQt6Core.so.6")
    application = ctypes.c_void_p.in_dll(core, "_ZN16QCoreApplication4selfE")
    assert application.value is None, "rendering made a Qt application"
    assert len(os.listdir("/proc/self/task")) == 1, "rendering started a thread"
    print("ok")


if __name__ == "__main__":
    main()
