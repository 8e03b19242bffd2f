#!/usr/bin/python3
"""Mutagen's reading of an MP3 file's tags, and tags written by mutagen, for the tests of
the tag classes.

    mutagen_id3.py leer <fichero>       prints JSON: tag version and flags, the frames, the audio
    mutagen_id3.py leer-v1 <fichero>    the frames mutagen makes of the ID3v1 tag
    mutagen_id3.py escribir <fichero> <v23|v24|v1|imagen>
"""
import json
import sys

from mutagen.id3 import APIC, ID3, TALB, TIT2, TPE1, delete
from mutagen.mp3 import MP3

TITULO, ARTISTA, ALBUM = "Título de prueba", "Artista", "Álbum"
PNG = b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x01" + bytes(range(256))


def leer(ruta, v1=False):
    etiqueta = ID3(ruta, translate=False, load_v1=v1)
    marcos = []
    for m in etiqueta.values():
        marco = {"id": m.FrameID}
        if hasattr(m, "text"):
            marco["text"] = [str(t) for t in m.text]
        if hasattr(m, "genres"):
            marco["genres"] = list(m.genres)
        for campo in ("lang", "desc", "url", "data"):
            if hasattr(m, campo):
                valor = getattr(m, campo)
                marco[campo] = valor.hex() if isinstance(valor, bytes) else str(valor)
        marcos.append(marco)
    info = MP3(ruta).info
    print(json.dumps({
        "version": list(etiqueta.version),
        "flags": etiqueta._header._flags if etiqueta._header else None,
        "marcos": marcos,
        "audio": [info.sample_rate, info.bitrate, info.channels],
    }))


def escribir(ruta, clase):
    etiqueta = ID3()
    if clase == "imagen":
        etiqueta.add(TIT2(encoding=0, text="Antes"))
        etiqueta.add(TPE1(encoding=1, text="Artista \u0151"))  # no Windows-1252 byte
        etiqueta.add(APIC(encoding=0, mime="image/png", type=3, desc="", data=PNG))
        etiqueta.save(ruta, v2_version=3, v1=0)
        return
    etiqueta.add(TIT2(encoding=0, text=TITULO))
    etiqueta.add(TPE1(encoding=0, text=ARTISTA))
    etiqueta.add(TALB(encoding=0, text=ALBUM))
    if clase == "v1":
        etiqueta.save(ruta, v2_version=3, v1=2)
        delete(ruta, delete_v1=False, delete_v2=True)
    else:
        etiqueta.save(ruta, v2_version=3 if clase == "v23" else 4, v1=0)


if __name__ == "__main__":
    if sys.argv[1] in ("leer", "leer-v1"):
        leer(sys.argv[2], sys.argv[1] == "leer-v1")
    else:
        escribir(sys.argv[2], sys.argv[3])
