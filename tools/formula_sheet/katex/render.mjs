// Writes an HTML page with the formula corpus rendered by KaTeX, laid out like the sheet of
// formula_sheet (two sizes, dark on light and light on dark). Prints the page's size.
//
//   node render.mjs CORPUS OUT.html [size1,size2] [display|text] [from] [count]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const katex = require('katex');

const [corpusPath, outPath, sizesArg = '18,30', style = 'display', from = '0', count = '100000'] =
  process.argv.slice(2);
const sizes = sizesArg.split(',').map(Number);
const css = path.join(path.dirname(require.resolve('katex')), 'katex.min.css');

const formulas = [];
let section = '';
let first = true;
for (const raw of fs.readFileSync(corpusPath, 'utf8').split('\n')) {
  const line = raw.trim();
  if (!line) continue;
  if (line.startsWith('#')) {
    if (!first) section = line.slice(1).trim();
    first = false;
    continue;
  }
  formulas.push({ tex: line, section });
  section = '';
}

const shown = formulas.slice(Number(from), Number(from) + Number(count));
const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;');
const cells = (tex) =>
  sizes
    .map((size) => {
      const html = katex.renderToString(tex, {
        displayMode: style === 'display',
        throwOnError: false,
        strict: 'ignore',
      });
      return `<td style="font-size:${size}px">${html}</td>`;
    })
    .join('');

const rows = shown
  .map((f, i) => {
    const caption = `${f.section ? `[${escape(f.section)}]  ` : ''}${i + Number(from)}  ${escape(f.tex)}`;
    return `<tr><td colspan="${2 * sizes.length}" class="label">${caption}</td></tr>
<tr class="f"><td class="light"><table><tr>${cells(f.tex)}</tr></table></td>
<td class="dark"><table><tr>${cells(f.tex)}</tr></table></td></tr>`;
  })
  .join('\n');

const page = `<!doctype html><html><head><meta charset="utf-8">
<link rel="stylesheet" href="file://${css}">
<style>
  body { margin: 0; font-family: 'Noto Serif', serif; background: white; }
  table.sheet { border-collapse: collapse; }
  td.label { font: 11px 'Noto Sans Mono', monospace; color: #888; padding: 4px 12px 0;
             border-top: 1px solid #ddd; }
  td.light { background: white; color: black; padding: 0 12px 8px; }
  td.dark { background: #1e222a; color: #f2f2f2; padding: 0 12px 8px; }
  td.light td, td.dark td { padding: 0 12px; vertical-align: middle; }
  .katex { font-size: 1em; } /* KaTeX enlarges by 1.21; compare at the same em */
  .katex-display { margin: 0.3em 0; text-align: left; }
  .katex-display > .katex { text-align: left; }
</style></head><body><table class="sheet">${rows}</table></body></html>`;
fs.writeFileSync(outPath, page);
console.log(`${shown.length} formulas -> ${outPath}`);
