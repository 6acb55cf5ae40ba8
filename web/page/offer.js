// What the page hands the player to keep: a file to download, a link to
// copy.

// Downloads the text (its parts joined) as a file of this name.
export function offerDownload(name, parts) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(parts, { type: 'text/plain;charset=utf-8' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// Copies the link; where the browser will not, the notice shows it instead.
export async function offerLink(href, { copied, shown }, notice) {
  try {
    await navigator.clipboard.writeText(href);
    notice(copied);
  } catch {
    notice(`${shown} ${href}`);
  }
}
