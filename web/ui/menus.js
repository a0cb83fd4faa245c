// The bar's menus (Examples, Help) open over the page, as a menu does, so
// they close as one does too: on a click or a tap outside, on Escape, and
// once one of their links is followed or buttons pressed.

// Makes every <details class="menu"> under `root` close that way.
export function closeMenusOutside(root) {
  const menus = [...root.querySelectorAll("details.menu")];
  root.addEventListener("pointerdown", (event) => {
    for (const menu of menus) if (menu.open && !menu.contains(event.target)) menu.open = false;
  });
  root.addEventListener("keydown", (event) => {
    if (event.key !== "Escape") return;
    for (const menu of menus) {
      if (!menu.open) continue;
      menu.open = false;
      if (menu.contains(document.activeElement)) menu.querySelector("summary").focus();
    }
  });
  for (const menu of menus) {
    menu.addEventListener("click", (event) => {
      if (!event.target.closest("a[href], button")) return;
      menu.open = false;
      // Where the button did not take the focus elsewhere, it goes back to
      // the menu, not to the page.
      if (menu.contains(document.activeElement)) menu.querySelector("summary").focus();
    });
  }
}
