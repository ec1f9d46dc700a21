/* Two faulty declarations among good ones. */
KsInt KsDLL open_file(KsChar *name, KsInt mode);
KsInt KsDLL read_line(KsInt handle, KsString *line, KsInt handle);
KsInt KsDLL close_file(KsInt handle);
KsInt KsDLL open_file(KsChar *name);
