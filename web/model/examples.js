// Short sessions, each showing one idea, for the examples menu.

export const EXAMPLES = [
  {
    title: "The cursor moves forward and never wraps",
    input: "i 1 2 3 -1\nd 1\ni 4 -1\nf\n",
  },
  {
    title: "A deletion leaves garbage that g frees",
    input: "i 1 2 -1\nd 1\nf\ng\nf\n",
  },
  {
    title: "A collection inside an insertion hands out a freed record",
    input: "i 1 2 3 4 5 6 7 8 9 10 -1\nd 5\ni 11 -1\nf\n",
  },
  {
    title: "Out of memory when all ten records are on the list",
    input: "i 1 2 3 4 5 6 7 8 9 10 11 -1\np\n",
  },
  {
    title: "A sort puts equal keys in reverse order",
    input: "i 3 1 3 2 -1\np\ns\np\n",
  },
];
