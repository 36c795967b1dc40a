// Draws ZPL files with zpl-renderer-js, the independent renderer the label tests compare with.
//   node renderizar.cjs <folder holding node_modules/zpl-renderer-js> <width mm> <height mm>
//                       <dots per mm> <file.zpl>...
// Writes file.png beside each file (its first label) and file-2.png, file-3.png... for the
// labels after it.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

async function main() {
  const [pasta, largura, altura, dpmm, ...arquivos] = process.argv.slice(2);
  if (!pasta || !dpmm || arquivos.length === 0) {
    console.error("usage: renderizar.cjs <oracle folder> <width mm> <height mm> <dpmm> <file.zpl>...");
    process.exit(2);
  }
  const { ready } = require(path.join(path.resolve(pasta), "node_modules", "zpl-renderer-js"));
  const { api } = await ready;
  for (const arquivo of arquivos) {
    const zpl = fs.readFileSync(arquivo, "utf8");
    const etiquetas = await api.zplToBase64MultipleAsync(zpl, Number(largura), Number(altura),
                                                         Number(dpmm));
    const base = arquivo.replace(/\.zpl$/i, "");
    etiquetas.forEach((b64, i) => {
      fs.writeFileSync(i === 0 ? `${base}.png` : `${base}-${i + 1}.png`, Buffer.from(b64, "base64"));
    });
  }
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : String(e));
  process.exit(1);
});
