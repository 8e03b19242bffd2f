#!/usr/bin/env python3
"""Seeds for fuzz_inflater: the image data of every PNG in a folder, as the target reads
its input (two bytes of expected size in sixteens, then the DEFLATE data)."""
import os
import struct
import sys
import zlib

origen, destino = sys.argv[1], sys.argv[2]
os.makedirs(destino, exist_ok=True)
for nombre in sorted(os.listdir(origen)):
    if not nombre.endswith('.png'):
        continue
    datos = open(os.path.join(origen, nombre), 'rb').read()
    i, idat = 8, b''
    while i + 8 <= len(datos):
        longitud, tipo = struct.unpack('>I4s', datos[i:i + 8])
        if tipo == b'IDAT':
            idat += datos[i + 8:i + 8 + longitud]
        i += 12 + longitud
    if len(idat) <= 2:
        continue
    try:
        talla = len(zlib.decompress(idat))
    except zlib.error:
        talla = 0
    talla = min(talla // 16, 0x7FFF)
    with open(os.path.join(destino, nombre), 'wb') as f:
        f.write(bytes([talla >> 8, talla & 0xFF]) + idat[2:])
